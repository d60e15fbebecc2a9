// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <vector>

// A picture for a PNG file: rows top-down, four bytes a pixel in red, green,
// blue, alpha order.
struct PngImage
{
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
};

// The whole file: signature, IHDR (8-bit RGBA, no interlace), one IDAT with
// the zlib-compressed rows (filter type 0 each), IEND. Empty when the
// compressor fails.
std::vector<std::uint8_t> EncodePng(const PngImage& image);
