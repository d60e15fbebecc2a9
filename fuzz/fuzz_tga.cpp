// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzz target for the TGA reader: the decoder that CImage::LoadTGA hands the
// whole file to.
#include "image_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return FuzzImage(data, size,
                     [](CImage& image, const uint8_t* bytes, size_t length)
                     { image.DecodeTGA(bytes, length, "fuzz.tga"); });
}
