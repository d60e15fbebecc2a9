// SPDX-License-Identifier: GPL-3.0-or-later
// CImage: one decoded picture, ready for the texture upload (assets/texture.h).
// The pixel bytes are the file's own: rows in file order (bottom-up for BMP and
// for TGA whatever its descriptor says), colour bytes in the file's
// blue-green-red(-alpha) order; `format` names that order for GL, so nothing is
// converted.
#pragma once

#include "common/error.h"

#include <GL/gl.h>

#include <cstddef>
#include <cstdint>
#include <string>

class CImage
{
  public:
    int32_t width = 0;
    int32_t height = 0;
    int32_t bytesPerPixel = 0;
    GLenum format = 0;
    GLenum type = 0;
    // width x height x bytesPerPixel bytes, no row padding, allocated with
    // new[] by the loader; the caller owns it from then on (ReleasePixels).
    // A loader never releases an earlier block: load into a fresh record.
    unsigned char* pixels = nullptr;

    // Chooses the reader by the last four characters of `path` (".bmp",
    // ".BMP", ".tga", ".TGA", case-sensitive) and logs "Loading image: " path
    // and, after success, "done". Every failure logs its reason and throws
    // CERROR 101..104 or 153 with ": " path appended; no pixels are left
    // allocated then. A machine short of memory is such a failure too (104).
    void Load(const std::string& path);
    // The two readers: each reads the whole file (at most MaxAssetBytes) and
    // hands it to its decoder below.
    void LoadBMP(const std::string& path);
    void LoadTGA(const std::string& path);

    // The two readers' decoders over bytes already in memory (`path` only
    // names the source in errors). Every size, count and offset is checked
    // against `size`; nothing outside [data, data + size) is read; a BMP's
    // pixel offset must lie after its headers; no pixel block above
    // MaxAssetBytes is allocated.
    void DecodeBMP(const uint8_t* data, size_t size, const std::string& path);
    void DecodeTGA(const uint8_t* data, size_t size, const std::string& path);

    void ReleasePixels()
    {
        delete[] pixels;
        pixels = nullptr;
    }
};
