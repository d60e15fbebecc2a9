// SPDX-License-Identifier: GPL-3.0-or-later
#include "assets/image.h"

#include "assets/asset_error.h"
#include "assets/byte_reader.h"
#include "common/log.h"

#include <algorithm>
#include <cstring>
#include <vector>

#ifndef GL_BGR_EXT
#define GL_BGR_EXT 0x80E0
#endif
#ifndef GL_BGRA_EXT
#define GL_BGRA_EXT 0x80E1
#endif

namespace
{
constexpr uint16_t BmpMagic = 0x4D42; // "BM"
constexpr size_t BmpFileHeaderSize = 14;
constexpr size_t BmpInfoHeaderSize = 40;
constexpr size_t RowAlignment = 4;

constexpr size_t TgaHeaderSize = 18;
constexpr uint8_t TgaTrueColour = 2;
constexpr uint8_t TgaGrey = 3;
constexpr uint8_t TgaRleTrueColour = 10;
constexpr uint8_t TgaRleGrey = 11;
constexpr uint8_t TgaRunBit = 0x80;
constexpr uint8_t TgaCountMask = 0x7F;
constexpr size_t TgaMaxPacketPixels = 128;

void ReadFileOrFail(const std::string& path, std::vector<uint8_t>& bytes)
{
    std::ifstream stream;
    switch (ReadWholeFile(stream, path, bytes))
    {
    case FileRead::Done:
        return;
    case FileRead::CannotOpen:
        ThrowAssetError(ErrorCode::ImageOpen, AssetText::CouldNotOpen, path);
    case FileRead::TooLarge:
        ThrowAssetError(ErrorCode::ImageCorrupt, AssetText::FileTooLarge, path);
    }
}

// A decoded picture larger than any the game draws is refused before its
// block is allocated.
void CheckPixelBytes(size_t bytes, const std::string& path)
{
    if (bytes > MaxAssetBytes)
    {
        ThrowAssetError(ErrorCode::ImageCorrupt, AssetText::ImageTooLarge, path);
    }
}

// Where the pixel rows of a BMP lie: `rows` rows of `rowSize` bytes each
// `stride` bytes apart from `offset`, all inside the file.
struct BmpLayout
{
    size_t offset = 0;
    size_t rowSize = 0;
    size_t stride = 0;
    size_t rows = 0;
};

// Reads the file and information headers and fills the record's fields;
// checks that the rows lie inside the `size` bytes of the file, after the
// headers.
BmpLayout ReadBmpHeader(CImage& image, const uint8_t* data, size_t size, const std::string& path)
{
    CByteReader reader(data, std::min(size, BmpFileHeaderSize + BmpInfoHeaderSize));
    if (reader.U16() != BmpMagic)
    {
        ThrowAssetError(ErrorCode::BmpType, AssetText::BmpType, path);
    }
    reader.Skip(8); // file size, two reserved fields
    const uint32_t pixelOffset = reader.U32();
    // Larger information headers are accepted: only their first 40 bytes
    // are read, and the pixels are found through the offset.
    const uint32_t infoSize = reader.U32();
    const int32_t width = static_cast<int32_t>(reader.U32());
    const int32_t height = static_cast<int32_t>(reader.U32());
    reader.Skip(2); // planes
    const uint16_t bitsPerPixel = reader.U16();
    const uint32_t compression = reader.U32();
    reader.Skip(BmpFileHeaderSize + BmpInfoHeaderSize - reader.Position());
    if (reader.Failed())
    {
        ThrowAssetError(ErrorCode::ImageCorrupt, AssetText::Corrupt, path);
    }
    if (bitsPerPixel != 24 && bitsPerPixel != 32)
    {
        ThrowAssetError(ErrorCode::BmpUnsupported, AssetText::BmpDepth, path);
    }
    if (compression != 0)
    {
        ThrowAssetError(ErrorCode::BmpUnsupported, AssetText::BmpCompressed, path);
    }
    image.width = width;
    image.height = height;
    image.bytesPerPixel = bitsPerPixel / 8;
    image.format = image.bytesPerPixel == 3 ? GL_BGR_EXT : GL_BGRA_EXT;
    image.type = GL_UNSIGNED_BYTE;
    image.pixels = nullptr;

    // Rows stored top-down (negative height) and empty images are outside
    // what the reader handles; the rows must all lie inside the file after
    // the headers it declares, the last one possibly without its padding.
    const size_t headersEnd = BmpFileHeaderSize + std::max<size_t>(BmpInfoHeaderSize, infoSize);
    if (width <= 0 || height <= 0 || pixelOffset < headersEnd || pixelOffset > size)
    {
        ThrowAssetError(ErrorCode::ImageCorrupt, AssetText::Corrupt, path);
    }
    BmpLayout layout;
    layout.offset = pixelOffset;
    layout.rowSize = static_cast<size_t>(width) * static_cast<size_t>(image.bytesPerPixel);
    const size_t remainder = layout.rowSize % RowAlignment;
    layout.stride = layout.rowSize + (remainder == 0 ? 0 : RowAlignment - remainder);
    layout.rows = static_cast<size_t>(height);
    const size_t available = size - pixelOffset;
    if (layout.rowSize > available ||
        (layout.rows - 1) > (available - layout.rowSize) / layout.stride)
    {
        ThrowAssetError(ErrorCode::ImageCorrupt, AssetText::Corrupt, path);
    }
    return layout;
}

GLenum TgaFormat(int32_t bytesPerPixel)
{
    switch (bytesPerPixel)
    {
    case 1:
        return GL_LUMINANCE;
    case 2:
        return GL_LUMINANCE_ALPHA;
    case 3:
        return GL_BGR_EXT;
    case 4:
        return GL_BGRA_EXT;
    default:
        return 0;
    }
}

// Decodes run-length packets into `out` (`total` bytes) in file order; runs
// cross row ends, and a packet that would overrun the image is cut short.
// False when the data ends before the image is full.
template <size_t Bpp> bool DecodeRle(CByteReader& reader, uint8_t* out, size_t total)
{
    size_t position = 0;
    while (position < total)
    {
        const uint8_t header = reader.U8();
        const size_t count = (header & TgaCountMask) + 1u;
        const size_t bytes = std::min(count * Bpp, total - position);
        if (reader.Failed())
        {
            return false;
        }
        if (header & TgaRunBit)
        {
            uint8_t pixel[Bpp];
            if (!reader.Bytes(pixel, Bpp))
            {
                return false;
            }
            uint8_t* const end = out + position + bytes;
            for (uint8_t* p = out + position; p < end; p += Bpp)
            {
                std::memcpy(p, pixel, Bpp);
            }
        }
        else if (!reader.Bytes(out + position, bytes))
        {
            return false;
        }
        position += bytes;
    }
    return true;
}

bool DecodeRleAnyDepth(CByteReader& reader, uint8_t* out, size_t total, int32_t bytesPerPixel)
{
    switch (bytesPerPixel)
    {
    case 1:
        return DecodeRle<1>(reader, out, total);
    case 2:
        return DecodeRle<2>(reader, out, total);
    case 3:
        return DecodeRle<3>(reader, out, total);
    default:
        return DecodeRle<4>(reader, out, total);
    }
}
} // namespace

void CImage::Load(const std::string& path)
{
    const std::string extension = PathExtension(path);
    LogLine("Loading image: " + path);
    const bool bmp = extension == ".bmp" || extension == ".BMP";
    if (!bmp && extension != ".tga" && extension != ".TGA")
    {
        ThrowAssetError(ErrorCode::UnsupportedExtension, AssetText::UnsupportedExtension, path);
    }
    ThrowIfOutOfMemory(ErrorCode::ImageCorrupt, path,
                       [&]
                       {
                           if (bmp)
                           {
                               LoadBMP(path);
                           }
                           else
                           {
                               LoadTGA(path);
                           }
                       });
    LogLine("done");
}

void CImage::LoadBMP(const std::string& path)
{
    std::vector<uint8_t> bytes;
    ReadFileOrFail(path, bytes);
    DecodeBMP(bytes.data(), bytes.size(), path);
}

void CImage::LoadTGA(const std::string& path)
{
    std::vector<uint8_t> bytes;
    ReadFileOrFail(path, bytes);
    DecodeTGA(bytes.data(), bytes.size(), path);
}

void CImage::DecodeBMP(const uint8_t* data, size_t size, const std::string& path)
{
    const BmpLayout layout = ReadBmpHeader(*this, data, size, path);
    CheckPixelBytes(layout.rowSize * layout.rows, path);
    pixels = new unsigned char[layout.rowSize * layout.rows];
    const uint8_t* source = data + layout.offset;
    if (layout.stride == layout.rowSize)
    {
        std::memcpy(pixels, source, layout.rowSize * layout.rows);
        return;
    }
    for (size_t row = 0; row < layout.rows; ++row)
    {
        std::memcpy(pixels + row * layout.rowSize, source + row * layout.stride, layout.rowSize);
    }
}

void CImage::DecodeTGA(const uint8_t* data, size_t size, const std::string& path)
{
    CByteReader reader(data, size);
    uint8_t header[TgaHeaderSize] = {};
    if (!reader.Bytes(header, TgaHeaderSize))
    {
        ThrowAssetError(ErrorCode::ImageCorrupt, AssetText::Corrupt, path);
    }
    const uint8_t idLength = header[0];
    const uint8_t imageType = header[2];
    if (imageType != TgaTrueColour && imageType != TgaGrey && imageType != TgaRleTrueColour &&
        imageType != TgaRleGrey)
    {
        ThrowAssetError(ErrorCode::ImageCorrupt, AssetText::Corrupt, path);
    }
    width = header[12] | (header[13] << 8);
    height = header[14] | (header[15] << 8);
    bytesPerPixel = header[16] / 8;
    type = GL_UNSIGNED_BYTE;
    format = TgaFormat(bytesPerPixel);
    pixels = nullptr;
    // The colour map, the origin and the descriptor are ignored: rows stay in
    // file order. Depths other than 8, 16, 24 and 32 bits name no GL format.
    if (format == 0 || header[16] % 8 != 0 || width == 0 || height == 0 || !reader.Skip(idLength))
    {
        ThrowAssetError(ErrorCode::ImageCorrupt, AssetText::Corrupt, path);
    }

    const size_t pixelCount = static_cast<size_t>(width) * static_cast<size_t>(height);
    const size_t total = pixelCount * static_cast<size_t>(bytesPerPixel);
    const bool runLength = imageType == TgaRleTrueColour || imageType == TgaRleGrey;
    // The smallest file that could fill the image: whole data for raw images,
    // one run packet per 128 pixels for run-length ones. Checked before the
    // allocation, so a tiny file cannot make a huge one.
    const size_t packets = (pixelCount + TgaMaxPacketPixels - 1) / TgaMaxPacketPixels;
    const size_t needed = runLength ? packets * (1u + static_cast<size_t>(bytesPerPixel)) : total;
    if (needed > reader.Remaining())
    {
        ThrowAssetError(ErrorCode::ImageCorrupt, AssetText::Corrupt, path);
    }

    CheckPixelBytes(total, path);
    pixels = new unsigned char[total];
    const bool complete = runLength ? DecodeRleAnyDepth(reader, pixels, total, bytesPerPixel)
                                    : reader.Bytes(pixels, total);
    if (!complete)
    {
        ReleasePixels();
        ThrowAssetError(ErrorCode::ImageCorrupt, AssetText::Corrupt, path);
    }
}
