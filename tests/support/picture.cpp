// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/picture.h"

#include "common/gl_window.h"
#include "render/frame.h"

#include <GL/gl.h>

#include <algorithm>
#include <array>
#include <cstdio>

namespace
{
// Reads the GL back buffer into top-down RGB rows, encodes such pictures as PNG and counts the
// pixels in which two of them differ. RenderPicture draws a frame, hands over to ReadBackBuffer
// and, given a path, passes the result to WritePng. WritePng builds the whole file in memory:
// ZlibStored wraps the rows without compressing them, and PutChunk frames each part with its
// length and Crc32.
uint32_t Crc32(const uint8_t* data, size_t size, uint32_t crc = 0)
{
    static const std::array<uint32_t, 256> table = []
    {
        std::array<uint32_t, 256> t = {};
        for (uint32_t n = 0; n < 256; ++n)
        {
            uint32_t c = n;
            for (int k = 0; k < 8; ++k)
            {
                // The bit shifted out at the low end decides whether the polynomial is mixed in.
                // For n = 128, seven plain shifts give 1 and the eighth gives 0xEDB88320, which
                // becomes t[128].
                c = (c & 1u) != 0 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            }
            t[n] = c;
        }
        return t;
    }();
    // Inverted here and again on return, so an earlier result passed as `crc` carries the sum on
    // over further bytes.
    crc = ~crc;
    for (size_t i = 0; i < size; ++i)
    {
        crc = table[(crc ^ data[i]) & 0xFFu] ^ (crc >> 8);
    }
    return ~crc;
}

void PutBigEndian(std::vector<uint8_t>* out, uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
    {
        out->push_back(static_cast<uint8_t>(value >> shift));
    }
}

void PutChunk(std::vector<uint8_t>* out, const char type[4], const std::vector<uint8_t>& data)
{
    PutBigEndian(out, static_cast<uint32_t>(data.size()));
    // The checksum covers the type and the data but not the length, so those two are joined first.
    std::vector<uint8_t> typed(type, type + 4);
    typed.insert(typed.end(), data.begin(), data.end());
    out->insert(out->end(), typed.begin(), typed.end());
    PutBigEndian(out, Crc32(typed.data(), typed.size()));
}

// A zlib stream of stored (uncompressed) deflate blocks.
std::vector<uint8_t> ZlibStored(const std::vector<uint8_t>& raw)
{
    // A stored block gives its length in 16 bits, so longer data is split.
    constexpr size_t MaxBlock = 65535;
    std::vector<uint8_t> out = {0x78, 0x01};
    size_t offset = 0;
    // The body runs once even for empty input, since the stream needs a final block.
    do
    {
        const size_t length = std::min(MaxBlock, raw.size() - offset);
        const bool last = offset + length == raw.size();
        out.push_back(last ? 1 : 0);
        out.push_back(static_cast<uint8_t>(length));
        out.push_back(static_cast<uint8_t>(length >> 8));
        // The length is repeated inverted, low byte first: 7 bytes give 07 00 F8 FF.
        out.push_back(static_cast<uint8_t>(~length));
        out.push_back(static_cast<uint8_t>(~length >> 8));
        out.insert(out.end(), raw.begin() + static_cast<long>(offset),
                   raw.begin() + static_cast<long>(offset + length));
        offset += length;
    } while (offset < raw.size());
    uint32_t a = 1;
    uint32_t b = 0;
    for (const uint8_t byte : raw)
    {
        a = (a + byte) % 65521u;
        b = (b + a) % 65521u;
    }
    // This Adler-32 sum is taken over the raw bytes, not the blocks, and goes high byte first,
    // unlike the lengths above.
    PutBigEndian(&out, (b << 16) | a);
    return out;
}
} // namespace

Picture ReadBackBuffer(int width, int height)
{
    Picture picture;
    picture.width = width;
    picture.height = height;
    std::vector<uint8_t> bottomUp(static_cast<size_t>(width) * height * 3);
    // The default alignment of 4 would pad rows: at width 5 a row has 15 bytes but would take 16,
    // running past the buffer.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, bottomUp.data());
    picture.rgb.resize(bottomUp.size());
    const size_t row = static_cast<size_t>(width) * 3;
    for (int y = 0; y < height; ++y)
    {
        // GL delivers the bottom row first; at height 600, row 0 comes from row 599.
        std::copy_n(bottomUp.begin() + static_cast<long>((height - 1 - y) * row), row,
                    picture.rgb.begin() + static_cast<long>(y * row));
    }
    return picture;
}

bool WritePng(const std::string& path, const Picture& picture)
{
    std::vector<uint8_t> raw;
    const size_t row = static_cast<size_t>(picture.width) * 3;
    raw.reserve((row + 1) * picture.height);
    for (int y = 0; y < picture.height; ++y)
    {
        raw.push_back(0); // filter: none
        raw.insert(raw.end(), picture.rgb.begin() + static_cast<long>(y * row),
                   picture.rgb.begin() + static_cast<long>((y + 1) * row));
    }
    std::vector<uint8_t> header;
    PutBigEndian(&header, static_cast<uint32_t>(picture.width));
    PutBigEndian(&header, static_cast<uint32_t>(picture.height));
    header.insert(header.end(), {8, 2, 0, 0, 0}); // 8-bit RGB, no interlace

    std::vector<uint8_t> file = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    PutChunk(&file, "IHDR", header);
    PutChunk(&file, "IDAT", ZlibStored(raw));
    PutChunk(&file, "IEND", {});

    FILE* out = std::fopen(path.c_str(), "wb");
    if (out == nullptr)
    {
        return false;
    }
    const bool written = std::fwrite(file.data(), 1, file.size(), out) == file.size();
    // fclose comes first so that the file is closed even after a short write, and a failed final
    // flush also counts as failure.
    return std::fclose(out) == 0 && written;
}

Picture RenderPicture(const std::string& path)
{
    RenderFrame();
    glFinish();
    Picture picture = ReadBackBuffer(mainWindow->width, mainWindow->height);
    if (!path.empty())
    {
        WritePng(path, picture);
    }
    return picture;
}

int CountDifferentPixels(const Picture& a, const Picture& b)
{
    int count = 0;
    // Stops at the end of the shorter picture; pixels beyond it are not counted one by one.
    for (size_t i = 0; i + 2 < a.rgb.size() && i + 2 < b.rgb.size(); i += 3)
    {
        count += (a.rgb[i] != b.rgb[i] || a.rgb[i + 1] != b.rgb[i + 1] ||
                  a.rgb[i + 2] != b.rgb[i + 2])
                     ? 1
                     : 0;
    }
    return count + static_cast<int>(a.rgb.size() != b.rgb.size());
}
