// SPDX-License-Identifier: GPL-3.0-or-later
#include "png_writer.h"

#include <cstring>
#include <string>
#include <zlib.h>

namespace
{
// Encodes an RGBA picture as a PNG in memory. EncodePng puts a filter byte before each row,
// compresses the rows as one zlib stream, then has PutChunk append header, data and end marker to
// one output buffer, in the order the format demands.
constexpr std::uint8_t Signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
constexpr std::uint8_t BitDepth = 8;
constexpr std::uint8_t ColourTypeRgba = 6;
constexpr std::uint8_t NoFilter = 0;

void PutWord(std::vector<std::uint8_t>& out, std::uint32_t value)
{
    // PNG integers go high byte first: 256 is written as 0, 0, 1, 0.
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<std::uint8_t>(value >> shift));
}

// Length, type, data, and the CRC of type and data.
void PutChunk(std::vector<std::uint8_t>& out, const char* type,
              const std::vector<std::uint8_t>& data)
{
    PutWord(out, static_cast<std::uint32_t>(data.size()));
    // An offset rather than a pointer, because the inserts may reallocate the buffer.
    const std::size_t typeAt = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    const uLong crc = crc32(0L, out.data() + typeAt, static_cast<uInt>(4 + data.size()));
    PutWord(out, static_cast<std::uint32_t>(crc));
}
} // namespace

std::vector<std::uint8_t> EncodePng(const PngImage& image)
{
    const std::size_t rowBytes = static_cast<std::size_t>(image.width) * 4;
    std::vector<std::uint8_t> raw;
    raw.reserve((rowBytes + 1) * image.height);
    for (int y = 0; y < image.height; ++y)
    {
        raw.push_back(NoFilter);
        // Rows are copied by offset, so rgba must hold width * height * 4 bytes.
        const auto row = image.rgba.begin() + static_cast<std::ptrdiff_t>(y * rowBytes);
        raw.insert(raw.end(), row, row + static_cast<std::ptrdiff_t>(rowBytes));
    }
    // The worst-case size; compress2 replaces it with the size really used, to which the buffer is
    // then cut.
    uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
    std::vector<std::uint8_t> packed(packedSize);
    if (compress2(packed.data(), &packedSize, raw.data(), static_cast<uLong>(raw.size()),
                  Z_BEST_COMPRESSION) != Z_OK)
        return {};
    packed.resize(packedSize);

    std::vector<std::uint8_t> header;
    PutWord(header, static_cast<std::uint32_t>(image.width));
    PutWord(header, static_cast<std::uint32_t>(image.height));
    // The zeros are compression method, filter method and interlace, making the 13 bytes IHDR must
    // have.
    header.insert(header.end(), {BitDepth, ColourTypeRgba, 0, 0, 0});

    std::vector<std::uint8_t> out(Signature, Signature + sizeof(Signature));
    PutChunk(out, "IHDR", header);
    PutChunk(out, "IDAT", packed);
    PutChunk(out, "IEND", {});
    return out;
}
