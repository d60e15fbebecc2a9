// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzz target for the BMP reader: the decoder that CImage::LoadBMP hands the
// whole file to, so what is fuzzed is what the game reads.
#include "image_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return FuzzImage(data, size,
                     [](CImage& image, const uint8_t* bytes, size_t length)
                     { image.DecodeBMP(bytes, length, "fuzz.bmp"); });
}
