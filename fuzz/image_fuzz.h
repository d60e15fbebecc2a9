// SPDX-License-Identifier: GPL-3.0-or-later
// The body of the image fuzz targets: any bytes given to a decoder either
// decode or raise CERROR; the sanitizers catch every read or write outside
// the buffers.
#pragma once

#include "assets/image.h"
#include "common/error.h"

#include <cstddef>
#include <cstdint>

template <typename Decode> int FuzzImage(const uint8_t* data, size_t size, Decode decode)
{
    CImage image;
    try
    {
        decode(image, data, size);
    }
    catch (const CERROR&)
    {
        return 0;
    }
    // Touch every pixel byte that the record claims.
    const size_t count = static_cast<size_t>(image.width) * image.height * image.bytesPerPixel;
    volatile uint8_t sum = 0;
    for (size_t i = 0; i < count; ++i)
    {
        sum = sum + image.pixels[i];
    }
    image.ReleasePixels();
    return 0;
}
