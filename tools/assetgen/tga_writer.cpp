// SPDX-License-Identifier: GPL-3.0-or-later
#include "tga_writer.h"

#include <algorithm>
#include <cstring>
#include <fstream>

namespace
{
// Serialises an image as TGA: an 18-byte header, an optional id, then the pixels, either as they
// are or run-length packed. EncodeTga builds the complete file in memory, and WriteTga passes it
// to WriteFileBytes. Pixel bytes are never reordered, so the caller must supply them in the file's
// channel and row order.
constexpr int kHeaderSize = 18;
constexpr int kMaxPacketPixels = 128;
constexpr std::uint8_t kRunBit = 0x80;
constexpr std::uint8_t kAlphaDepth8 = 8;

// Low byte first, as TGA requires. Only 16 bits are kept, so a dimension must not exceed 65535.
void PutLe16(std::vector<std::uint8_t>& out, std::size_t at, int value)
{
    out[at] = static_cast<std::uint8_t>(value & 0xFF);
    out[at + 1] = static_cast<std::uint8_t>((value >> 8) & 0xFF);
}

bool SamePixel(const std::uint8_t* a, const std::uint8_t* b, int bpp)
{
    return std::memcmp(a, b, static_cast<std::size_t>(bpp)) == 0;
}

// Greedy packets: a run wherever two neighbours repeat, raw otherwise.
void EncodeRunLength(const TgaImage& image, std::vector<std::uint8_t>& out)
{
    const int bpp = image.bytesPerPixel;
    const std::size_t count = static_cast<std::size_t>(image.width) * image.height;
    const std::uint8_t* px = image.pixels.data();
    std::size_t i = 0;
    while (i < count)
    {
        std::size_t run = 1;
        while (i + run < count && run < kMaxPacketPixels &&
               SamePixel(px + (i + run) * bpp, px + i * bpp, bpp))
            ++run;
        if (run > 1)
        {
            // The low seven bits hold the length minus one, which is why packets stop at 128
            // pixels. A run of 5 gives 0x84 and one copy of the pixel.
            out.push_back(static_cast<std::uint8_t>(kRunBit | (run - 1)));
            out.insert(out.end(), px + i * bpp, px + (i + 1) * bpp);
            i += run;
            continue;
        }
        std::size_t raw = 1;
        // Stops before a pixel that equals its successor, leaving it to open a run: A B C C
        // becomes raw A B, then a run of two C.
        while (i + raw < count && raw < kMaxPacketPixels &&
               !(i + raw + 1 < count &&
                 SamePixel(px + (i + raw) * bpp, px + (i + raw + 1) * bpp, bpp)))
            ++raw;
        out.push_back(static_cast<std::uint8_t>(raw - 1));
        out.insert(out.end(), px + i * bpp, px + (i + raw) * bpp);
        i += raw;
    }
}
} // namespace

std::vector<std::uint8_t> EncodeTga(const TgaImage& image, const TgaWriteOptions& options)
{
    const bool grey = image.bytesPerPixel <= 2;
    std::uint8_t type = grey ? TgaGrey : TgaTrueColour;
    if (options.runLength)
        type = grey ? TgaGreyRle : TgaTrueColourRle;
    // The header has one byte for the id length, so longer ids are cut to 255 bytes.
    const std::size_t idLength = std::min<std::size_t>(options.imageId.size(), 255);

    // Fields not set below stay zero, which means no colour map and an origin of 0, 0.
    std::vector<std::uint8_t> out(kHeaderSize, 0);
    out[0] = static_cast<std::uint8_t>(idLength);
    out[2] = type;
    PutLe16(out, 12, image.width);
    PutLe16(out, 14, image.height);
    out[16] = static_cast<std::uint8_t>(image.bytesPerPixel * 8);
    const bool hasAlpha = image.bytesPerPixel == 2 || image.bytesPerPixel == 4;
    // The low bits give the alpha depth; the clear origin bits declare the bottom row first.
    out[17] = hasAlpha ? kAlphaDepth8 : 0;
    for (std::size_t i = 0; i < idLength; ++i)
        out.push_back(static_cast<std::uint8_t>(options.imageId[i]));
    if (options.runLength)
        EncodeRunLength(image, out);
    else
        out.insert(out.end(), image.pixels.begin(), image.pixels.end());
    return out;
}

bool WriteFileBytes(const std::string& path, const std::vector<std::uint8_t>& bytes)
{
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (!file)
        return false;
    file.write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(file);
}

bool WriteTga(const std::string& path, const TgaImage& image, const TgaWriteOptions& options)
{
    return WriteFileBytes(path, EncodeTga(image, options));
}
