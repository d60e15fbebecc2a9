// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// A picture as a TGA file holds it: rows bottom-up (the first row is the
// bottom of the picture), colour bytes in blue-green-red(-alpha) order, or one
// grey byte (and alpha) per pixel. The game's image reader takes exactly this.
struct TgaImage
{
    int width = 0;
    int height = 0;
    int bytesPerPixel = 3; // 1 grey, 2 grey+alpha, 3 BGR, 4 BGRA
    std::vector<std::uint8_t> pixels;
};

// Image types of the subset the game reads.
enum TgaImageType : std::uint8_t
{
    TgaTrueColour = 2,
    TgaGrey = 3,
    TgaTrueColourRle = 10,
    TgaGreyRle = 11,
};

struct TgaWriteOptions
{
    bool runLength = false;
    std::string imageId; // written after the header, at most 255 bytes
};

// The whole file: 18-byte header, the image ID, the pixels (run-length
// packets when asked for, which run on across row ends). Image descriptor
// bits: alpha depth 8 for 32- and 16-bit pixels, origin bottom-left.
std::vector<std::uint8_t> EncodeTga(const TgaImage& image, const TgaWriteOptions& options = {});

// Writes EncodeTga's bytes; false when the file cannot be written.
bool WriteTga(const std::string& path, const TgaImage& image, const TgaWriteOptions& options = {});

bool WriteFileBytes(const std::string& path, const std::vector<std::uint8_t>& bytes);
