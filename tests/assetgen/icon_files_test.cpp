// SPDX-License-Identifier: GPL-3.0-or-later
// The desktop's icons the art generator writes into icons/: PNG files of the
// theme's sizes, 8-bit RGBA, transparent at the corners, opaque at the centre.
#include "assetgen/art_files.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <string>

namespace
{
uint32_t Word(const std::vector<uint8_t>& bytes, size_t at)
{
    return uint32_t(bytes[at]) << 24 | uint32_t(bytes[at + 1]) << 16 |
           uint32_t(bytes[at + 2]) << 8 | bytes[at + 3];
}

// The rows of a PNG with one IDAT chunk, each led by its filter byte.
std::vector<uint8_t> Rows(const std::vector<uint8_t>& file, size_t rawSize)
{
    const size_t idat = 8 + 25; // signature, then IHDR of 13 data bytes
    EXPECT_EQ(std::string(file.begin() + idat + 4, file.begin() + idat + 8), "IDAT");
    std::vector<uint8_t> raw(rawSize);
    uLongf size = rawSize;
    EXPECT_EQ(uncompress(raw.data(), &size, file.data() + idat + 8, Word(file, idat)), Z_OK);
    EXPECT_EQ(size, rawSize);
    return raw;
}
} // namespace

TEST(IconFiles, EachThemeSizeIsAnRgbaPngOfADieOnATransparentGround)
{
    for (const uint32_t size : {48u, 64u, 128u, 256u})
    {
        SCOPED_TRACE(size);
        const std::vector<uint8_t> file =
            artfiles::ReadBytes("icons/" + std::to_string(size) + ".png");
        ASSERT_GT(file.size(), 8u + 25u + 12u);
        EXPECT_EQ(std::vector<uint8_t>(file.begin(), file.begin() + 8),
                  (std::vector<uint8_t>{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'}));
        EXPECT_EQ(std::string(file.begin() + 12, file.begin() + 16), "IHDR");
        EXPECT_EQ(Word(file, 16), size);
        EXPECT_EQ(Word(file, 20), size);
        EXPECT_EQ(file[24], 8); // bits per channel
        EXPECT_EQ(file[25], 6); // RGBA
        // The CRC of IHDR covers its type and data.
        EXPECT_EQ(Word(file, 29), crc32(0, file.data() + 12, 17));

        const size_t stride = 1 + size * 4;
        const std::vector<uint8_t> raw = Rows(file, stride * size);
        const auto alpha = [&](uint32_t x, uint32_t y) { return raw[y * stride + 1 + x * 4 + 3]; };
        EXPECT_EQ(alpha(0, 0), 0);
        EXPECT_EQ(alpha(size - 1, size - 1), 0);
        EXPECT_EQ(alpha(size / 2, size / 2), 255);
    }
}
