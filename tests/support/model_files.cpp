#include "support/model_files.h"

#include <cstdint>
#include <fstream>
#include <random>

namespace
{
const std::vector<std::string> GameModelFiles = {
    "Assets/board.3ds",    "Assets/boardtop.3ds", "Assets/selector.3ds", "Assets/reddie.3ds",
    "Assets/greendie.3ds", "Assets/redkey.3ds",   "Assets/greenkey.3ds",
};

// The 3DS main chunk, id 0x4D4D, length 6 (its own header), little-endian.
const uint8_t EmptyModel[] = {0x4D, 0x4D, 0x06, 0x00, 0x00, 0x00};

std::filesystem::path MakeScratchFolder()
{
    std::random_device seed;
    const std::filesystem::path base = std::filesystem::temp_directory_path();
    for (;;)
    {
        const std::filesystem::path folder =
            base / ("valdoran-models-" + std::to_string(seed()) + std::to_string(seed()));
        if (std::filesystem::create_directory(folder))
        {
            return folder;
        }
    }
}
} // namespace

ScratchModelFiles::ScratchModelFiles() : ScratchModelFiles(GameModelFiles) {}

ScratchModelFiles::ScratchModelFiles(const std::vector<std::string>& files)
    : previous(std::filesystem::current_path()), root(MakeScratchFolder())
{
    std::filesystem::create_directory(root / "Assets");
    std::filesystem::current_path(root);
    for (const std::string& file : files)
    {
        Add(file);
    }
}

ScratchModelFiles::~ScratchModelFiles()
{
    std::error_code ignored;
    std::filesystem::current_path(previous, ignored);
    std::filesystem::remove_all(root, ignored);
}

void ScratchModelFiles::Add(const std::string& file) const
{
    std::ofstream out(root / file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(EmptyModel), sizeof EmptyModel);
}
