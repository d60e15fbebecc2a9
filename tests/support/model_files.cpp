// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/model_files.h"

#include "support/asset_builder.h"

#include <cstdint>
#include <fstream>
#include <random>

namespace
{
const std::vector<std::string> GameModelFiles = {
    "Assets/board.3ds",
    "Assets/boardtop.3ds",
    "Assets/selector.3ds",
    "Assets/reddie.3ds",
    "Assets/greendie.3ds",
    "Assets/redkey.3ds",
    "Assets/greenkey.3ds",
    // The colour-blind palette's pieces.
    "Assets/bluedie.3ds",
    "Assets/orangedie.3ds",
    "Assets/bluekey.3ds",
    "Assets/orangekey.3ds",
};

// The pictures a game start with a window loads: the HUD's (the two frames,
// the default avatars and the remote player's stand-in) and the sky box's.
const std::vector<std::string> GameImageFiles = {
    "Assets/redavatar.tga", "Assets/greenavatar.tga", "Assets/remote.tga", "Avatars/tolvane.tga",
    "Avatars/quirro.tga",   "Assets/pos_x.tga",       "Assets/neg_x.tga",  "Assets/pos_y.tga",
    "Assets/neg_y.tga",     "Assets/pos_z.tga",       "Assets/neg_z.tga",
};

// A 2 x 2 grey picture, uncompressed 24-bit TGA.
const uint8_t SmallImage[] = {0, 0,  2, 0,   0,   0,   0,   0,   0,   0,   0,   0,   2,   0,   2,
                              0, 24, 0, 128, 128, 128, 128, 128, 128, 128, 128, 128, 128, 128, 128};

// The smallest model the reader accepts: one triangle without a material.
Bytes SmallModel()
{
    return Build3DS({}, {OneTriangle("t")});
}

std::filesystem::path MakeScratchFolder()
{
    std::random_device seed;
    const std::filesystem::path base = std::filesystem::temp_directory_path();
    for (;;)
    {
        const std::filesystem::path folder =
            base / ("valdoran-models-" + std::to_string(seed()) + std::to_string(seed()));
        // False means the name is already taken, so the loop draws another; any other failure
        // throws and ends the loop.
        if (std::filesystem::create_directory(folder))
        {
            return folder;
        }
    }
}
} // namespace

ScratchModelFiles::ScratchModelFiles() : ScratchModelFiles(GameModelFiles)
{
    // The delegated constructor has completed by now, so an exception from here on still runs the
    // destructor and restores the working directory.
    std::filesystem::create_directory(root / "Avatars");
    for (const std::string& file : GameImageFiles)
    {
        std::ofstream out(root / file, std::ios::binary);
        out.write(reinterpret_cast<const char*>(SmallImage), sizeof SmallImage);
    }
}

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
    // The error_code overloads keep a failed cleanup from throwing out of the destructor.
    std::error_code ignored;
    std::filesystem::current_path(previous, ignored);
    std::filesystem::remove_all(root, ignored);
}

void ScratchModelFiles::Add(const std::string& file) const
{
    WriteFile((root / file).string(), SmallModel());
}
