// SPDX-License-Identifier: GPL-3.0-or-later
// What a loader may ask of the machine: no file above MaxAssetBytes is read,
// no pixel block above it is allocated, and an allocation that fails all the
// same (a machine short of memory) is the loader's ordinary error with its
// log line, not an exception that ends the program.
#include "assets/asset_error.h"
#include "assets/image.h"
#include "assets/model.h"

#include "support/asset_builder.h"
#include "support/temp_dir.h"
#include "common/log.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>

#include <sys/resource.h>
#include <unistd.h>

namespace
{
struct Loader
{
    const char* file;
    int32_t code;
    std::function<void(const std::string&)> load;
};

const std::vector<Loader>& Loaders()
{
    static const std::vector<Loader> loaders = {
        {"big.bmp", 104, [](const std::string& path) { CImage().Load(path); }},
        {"big.tga", 104, [](const std::string& path) { CImage().Load(path); }},
        {"big.3ds", 152, [](const std::string& path) { CModel().Load(path); }},
    };
    return loaders;
}

// The error a load raises, with the message log's newest line; code 0 when
// it loaded.
std::pair<CERROR, std::string> LoadError(const Loader& loader, const std::string& path)
{
    CLog log;
    messageLog = &log;
    CERROR error;
    try
    {
        loader.load(path);
    }
    catch (const CERROR& e)
    {
        error = e;
    }
    messageLog = nullptr;
    return {error, log.Count() > 0 ? *log.begin() : std::string()};
}

// The program's size of address space now, in bytes. The sanitizer build
// does not use it, nor LargeFile.
[[maybe_unused]] rlim_t AddressSpaceInUse()
{
    std::ifstream statm("/proc/self/statm");
    rlim_t pages = 0;
    statm >> pages;
    return pages * static_cast<rlim_t>(sysconf(_SC_PAGESIZE));
}

// A well-formed file of each kind, about `bytes` long: the loader's first
// allocation is a block of that size.
[[maybe_unused]] Bytes LargeFile(const std::string& name, size_t bytes)
{
    if (name.ends_with(".bmp"))
    {
        const int32_t side = static_cast<int32_t>(std::sqrt(bytes / 4));
        return BuildBMP(side, side, 32, Bytes(size_t(side) * side * 4, 7));
    }
    if (name.ends_with(".tga"))
    {
        const uint16_t side = static_cast<uint16_t>(std::sqrt(bytes / 4));
        return BuildTGA(2, side, side, 32, Bytes(size_t{side} * side * 4, 7));
    }
    CChunkWriter w;
    w.Begin(0x4D4D).Begin(0xB000).Raw(Bytes(bytes, 0)).End().End();
    return w.bytes;
}
} // namespace

TEST(AssetLimits, FilesAboveTheCapAreRefusedBeforeTheyAreRead)
{
    CTempDir dir;
    for (const Loader& loader : Loaders())
    {
        // Sparse: the file takes no room on the disk.
        const std::string path = dir.Path(loader.file);
        std::ofstream(path).close();
        std::filesystem::resize_file(path, MaxAssetBytes + 1);
        const auto [error, logged] = LoadError(loader, path);
        EXPECT_EQ(error.code, loader.code) << loader.file;
        EXPECT_EQ(error.message, std::string(AssetText::FileTooLarge) + ": " + path);
        EXPECT_EQ(logged, AssetText::FileTooLarge);
    }
}

TEST(AssetLimits, AnImageLargerThanTheCapIsRefusedBeforeItsPixelsAreAllocated)
{
    // 4096 x 4097 pixels of 32 bits in 128-pixel run packets: a file of
    // 640 KB that would decode to just over 64 MB.
    const uint16_t width = 4096, height = 4097;
    Bytes file = TgaHeader(10, width, height, 32);
    const size_t packets = (size_t{width} * height + 127) / 128;
    for (size_t p = 0; p < packets; ++p)
    {
        file.insert(file.end(), {0xFF, 1, 2, 3, 4});
    }
    CLog log;
    messageLog = &log;
    CImage image;
    try
    {
        image.DecodeTGA(file.data(), file.size(), "huge.tga");
        ADD_FAILURE() << "decoded";
        image.ReleasePixels();
    }
    catch (const CERROR& e)
    {
        EXPECT_EQ(e.code, 104);
        EXPECT_EQ(e.message, std::string(AssetText::ImageTooLarge) + ": huge.tga");
        EXPECT_EQ(*log.begin(), AssetText::ImageTooLarge);
    }
    messageLog = nullptr;
    EXPECT_EQ(image.pixels, nullptr);
}

// Each loader runs in a child process whose address space is limited to a
// little more than it already uses, so the block for the file cannot be
// had; the child ends normally only when the load failed with the loader's
// own error and log line. The child runs this test anew up to the
// statement, with a scratch folder of its own, which it removes (under the
// limit lifted again) before it ends.
TEST(AssetLimits, AllocationFailureIsTheLoadersErrorWithItsLogLine)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer's shadow memory does not run under an address-space limit";
#else
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    constexpr size_t FileBytes = size_t{12} << 20;
    constexpr rlim_t Headroom = rlim_t{4} << 20;
    CTempDir dir;
    for (const Loader& loader : Loaders())
    {
        const std::string path = dir.Write(loader.file, LargeFile(loader.file, FileBytes));
        const auto loadUnderLimit = [&]
        {
            rlimit space = {};
            getrlimit(RLIMIT_AS, &space);
            const rlim_t unlimited = space.rlim_cur;
            space.rlim_cur = AddressSpaceInUse() + Headroom;
            setrlimit(RLIMIT_AS, &space);
            const auto [error, logged] = LoadError(loader, path);
            const bool expected =
                error.code == loader.code &&
                error.message == std::string(AssetText::OutOfMemory) + ": " + path &&
                logged == AssetText::OutOfMemory;
            space.rlim_cur = unlimited;
            setrlimit(RLIMIT_AS, &space);
            dir.Remove();
            _exit(expected ? 0 : 1);
        };
        EXPECT_EXIT(loadUnderLimit(), ::testing::ExitedWithCode(0), "") << loader.file;
    }
#endif
}
