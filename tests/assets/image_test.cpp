// SPDX-License-Identifier: GPL-3.0-or-later
#include "assets/image.h"

#include "common/log.h"
#include "support/log_scope.h"
#include "support/asset_builder.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
// Tests how CImage turns BMP and TGA bytes into a tightly packed pixel block, and what it leaves
// behind when it refuses them. Fixtures are built in memory, then either handed straight to
// DecodeBMP or DecodeTGA, or written to a scratch folder and read through Load, which adds the
// choice by extension and its own log lines. Refusals are checked by error code, by message with
// the file name, and by a log line without it. Pixels have to be given back with ReleasePixels,
// which Decoded does on leaving scope; a refused image must hold a null block.
struct Decoded
{
    CImage image;
    ~Decoded() { image.ReleasePixels(); }
    // Copies the block out so that it can be compared as a whole. It relies on a successful
    // decode, because the size comes from the image's own fields, with no row padding counted.
    Bytes Pixels() const
    {
        const size_t n = static_cast<size_t>(image.width) * image.height * image.bytesPerPixel;
        return Bytes(image.pixels, image.pixels + n);
    }
};

// Steps of 7 modulo 256 repeat only after 256 bytes, so in these small images (1, 8, 15, ...) a
// lost, doubled or shifted byte changes the comparison.
Bytes Pattern(size_t count, uint8_t seed = 1)
{
    Bytes out(count);
    for (size_t i = 0; i < count; ++i)
    {
        out[i] = static_cast<uint8_t>(seed + i * 7);
    }
    return out;
}

// Pixels with runs of seven equal values that cross row ends, then distinct
// values that need raw packets.
Bytes Runs(size_t pixels, size_t bpp)
{
    Bytes out;
    for (size_t i = 0; i < pixels; ++i)
    {
        // For 13 x 11 = 143 pixels the runs fill the first 71. Pixels 7 to 13 share the value 40,
        // and pixel 13 already belongs to the second row.
        const uint8_t value = static_cast<uint8_t>(i < pixels / 2 ? (i / 7) * 40 : i * 13);
        for (size_t b = 0; b < bpp; ++b)
        {
            // Bytes within a pixel differ by one, so swapped channels would show.
            out.push_back(static_cast<uint8_t>(value + b));
        }
    }
    return out;
}

// Returns the error by value for the caller to inspect. When nothing is thrown it records a
// failure and returns a default error, so the caller's own checks still run. The image is the
// caller's, who can look at its state after the refusal.
CERROR LoadFails(CImage& image, const std::string& path)
{
    try
    {
        image.Load(path);
    }
    catch (const CERROR& e)
    {
        return e;
    }
    ADD_FAILURE() << "no error for " << path;
    return {};
}
} // namespace

TEST(ImageLoad, ChoosesTheReaderByTheExactExtensionSpelling)
{
    CTempDir dir;
    const Bytes tga = BuildTGA(2, 2, 2, 24, Pattern(12));
    const Bytes bmp = BuildBMP(2, 2, 24, Pattern(12));
    struct Case
    {
        std::string name;
        const Bytes* bytes;
        bool accepted;
    };
    // The bytes are valid for a reader in every row, so a refusal can come only from the name: all
    // lower or all upper case passes, mixed case does not, and a name without a dot has no
    // extension.
    const Case cases[] = {{"a.tga", &tga, true},  {"a.TGA", &tga, true},  {"a.bmp", &bmp, true},
                          {"a.BMP", &bmp, true},  {"a.Tga", &tga, false}, {"a.tGa", &tga, false},
                          {"a.Bmp", &bmp, false}, {"a.png", &tga, false}, {"tga", &tga, false}};
    for (const Case& c : cases)
    {
        LogScope log;
        const std::string path = dir.Write(c.name, *c.bytes);
        Decoded d;
        if (c.accepted)
        {
            d.image.Load(path);
            EXPECT_EQ(d.Pixels(), Pattern(12)) << c.name;
            EXPECT_EQ(log.Lines(), (std::vector<std::string>{"Loading image: " + path, "done"}));
            continue;
        }
        const CERROR e = LoadFails(d.image, path);
        EXPECT_EQ(e.code, 153) << c.name;
        EXPECT_EQ(e.message, "Unsupported file extension: " + path);
        // The log gets the bare text, while the error's message adds the path. No \"done\" follows
        // a refusal.
        EXPECT_EQ(log.Lines(), (std::vector<std::string>{"Loading image: " + path,
                                                         "Unsupported file extension"}));
        EXPECT_EQ(d.image.pixels, nullptr);
    }
}

TEST(ImageBmp, DropsRowPaddingAndFindsPixelsThroughTheFileOffset)
{
    struct Case
    {
        int32_t width, height;
        uint16_t bits;
        uint32_t infoSize;
    };
    // Rows are padded to a multiple of 4 bytes. At 24 bits, widths 1, 2, 3 and 5 need 1, 2, 3 and
    // 1 bytes of padding; at 32 bits none. Larger information headers move the pixels from offset
    // 54 to 14 + 108 = 122 or 14 + 124 = 138, so a fixed offset would fail.
    const Case cases[] = {{1, 3, 24, 40},  {2, 2, 24, 40}, {3, 5, 24, 108},
                          {5, 1, 24, 124}, {3, 2, 32, 40}, {1, 1, 32, 124}};
    for (const Case& c : cases)
    {
        const Bytes pixels = Pattern(static_cast<size_t>(c.width) * c.height * (c.bits / 8));
        const Bytes file = BuildBMP(c.width, c.height, c.bits, pixels, c.infoSize);
        Decoded d;
        d.image.DecodeBMP(file.data(), file.size(), "x.bmp");
        EXPECT_EQ(d.image.width, c.width);
        EXPECT_EQ(d.image.height, c.height);
        EXPECT_EQ(d.image.bytesPerPixel, c.bits / 8);
        EXPECT_EQ(d.image.format, c.bits == 24 ? 0x80E0u : 0x80E1u);
        EXPECT_EQ(d.image.type, static_cast<GLenum>(GL_UNSIGNED_BYTE));
        EXPECT_EQ(d.Pixels(), pixels) << c.width << "x" << c.height << " " << c.bits;
    }
}

TEST(ImageBmp, RejectsWhatTheReaderDoesNotHandle)
{
    const Bytes good = BuildBMP(3, 2, 24, Pattern(18));
    Bytes notBm = good;
    notBm[0] = 'X';
    Bytes cutInLastRow = good;
    // A row here is 9 bytes of pixels and 3 of padding, so the cut has to exceed 3 bytes to reach
    // pixel data.
    cutInLastRow.resize(good.size() - 4 - 2); // padding and two bytes of the last row
    Bytes negativeHeight = BuildBMP(3, 2, 24, Pattern(18));
    // Height is a signed little-endian number at offset 22; FE FF FF FF is -2.
    negativeHeight[22] = 0xFE, negativeHeight[23] = negativeHeight[24] = negativeHeight[25] = 0xFF;
    Bytes offsetPastEnd = good;
    offsetPastEnd[10] = 0xFF, offsetPastEnd[11] = 0xFF;
    // Offsets that point back into the headers, whose "pixels" would be
    // header bytes, and one that leaves the rows a byte short.
    const auto withOffset = [](Bytes file, uint32_t offset)
    {
        // Writes the low two of the four offset bytes, enough for the values used here. The file
        // comes in by value, so the fixture passed in stays whole.
        file[10] = static_cast<uint8_t>(offset), file[11] = static_cast<uint8_t>(offset >> 8);
        return file;
    };
    // The pixels of this one start at 14 + 124 = 138, so offset 54, right for a 40-byte header,
    // falls inside the header.
    const Bytes large = BuildBMP(3, 2, 24, Pattern(18), 124);
    Bytes absurd = BuildBMP(1, 1, 32, Pattern(4));
    // Width and height both become 0x7FFFFFFF, whose product overflows 32 bits; the size check
    // must not wrap round to something small.
    absurd[18] = absurd[19] = absurd[20] = 0xFF, absurd[21] = 0x7F;
    absurd[22] = absurd[23] = absurd[24] = 0xFF, absurd[25] = 0x7F;
    struct Case
    {
        const char* what;
        Bytes file;
        int32_t code;
        std::string text;
    };
    const std::string corrupt = "The file appears to be corrupt";
    // The order of the reader's checks shows in the codes. An empty file fails on the signature
    // (102) but one cut at 30 bytes on its length (104), and an 8-bit compressed file is reported
    // for its depth, not its compression. Offset 58 leaves 20 of the 78 bytes, while two rows need
    // 12 + 9 = 21, the last without padding.
    const Case cases[] = {
        {"not BM", notBm, 102, "The file does not appear to have a valid bmp format"},
        {"empty", {}, 102, "The file does not appear to have a valid bmp format"},
        {"8-bit and compressed", BuildBMP(4, 1, 8, Pattern(4), 40, 1), 103,
         "Only 24 and 32 bit color bmp formats are supported"},
        {"bit fields", BuildBMP(1, 1, 32, Pattern(4), 40, 3), 103,
         "Compressed bmp formats are not supported"},
        {"cut in last row", cutInLastRow, 104, corrupt},
        {"header cut", Bytes(good.begin(), good.begin() + 30), 104, corrupt},
        {"zero width", BuildBMP(0, 2, 24, {}), 104, corrupt},
        {"negative height", negativeHeight, 104, corrupt},
        {"offset past end", offsetPastEnd, 104, corrupt},
        {"offset in the file header", withOffset(good, 14), 104, corrupt},
        {"offset in the information header", withOffset(good, 53), 104, corrupt},
        {"offset in a 124-byte information header", withOffset(large, 54), 104, corrupt},
        {"offset leaving the rows short", withOffset(good, 58), 104, corrupt},
        {"absurd size", absurd, 104, corrupt},
    };
    for (const Case& c : cases)
    {
        LogScope log;
        CImage image;
        try
        {
            image.DecodeBMP(c.file.data(), c.file.size(), "p.bmp");
            ADD_FAILURE() << c.what << ": accepted";
            image.ReleasePixels();
        }
        catch (const CERROR& e)
        {
            EXPECT_EQ(e.code, c.code) << c.what;
            EXPECT_EQ(e.message, c.text + ": p.bmp") << c.what;
            EXPECT_EQ(log.Lines(), std::vector<std::string>{c.text}) << c.what;
        }
        EXPECT_EQ(image.pixels, nullptr) << c.what;
    }
}

// The size fields are stored before the pixel data is checked, so they survive a refusal. Width
// and height alone therefore do not tell that an image has loaded; the null block does.
TEST(ImageBmp, CutInsideTheLastRowKeepsTheHeaderFields)
{
    const Bytes good = BuildBMP(3, 2, 24, Pattern(18));
    // Three bytes of padding and two of the last pixel.
    const Bytes cut(good.begin(), good.end() - 5);
    CImage image;
    EXPECT_THROW(image.DecodeBMP(cut.data(), cut.size(), "p.bmp"), CERROR);
    EXPECT_EQ(image.width, 3);
    EXPECT_EQ(image.height, 2);
    EXPECT_EQ(image.bytesPerPixel, 3);
    EXPECT_EQ(image.pixels, nullptr);
}

TEST(ImageTga, RunLengthDecodesLikeTheRawFormForEveryDepth)
{
    struct Case
    {
        uint8_t depth;
        GLenum format;
    };
    const Case cases[] = {{8, GL_LUMINANCE}, {16, GL_LUMINANCE_ALPHA}, {24, 0x80E0}, {32, 0x80E1}};
    // 143 pixels are more than one packet's 128.
    const uint16_t width = 13, height = 11;
    for (const Case& c : cases)
    {
        const size_t bpp = c.depth / 8;
        const Bytes pixels = Runs(size_t{width} * height, bpp);
        const bool grey = bpp <= 2;
        const Bytes raw = BuildTGA(grey ? 3 : 2, width, height, c.depth, pixels);
        const Bytes rle = BuildTGA(grey ? 11 : 10, width, height, c.depth, pixels);
        // Without this, a fixture of raw packets alone would pass and leave the run branch
        // untested.
        ASSERT_LT(rle.size(), raw.size()) << "the fixture should hold run packets";
        for (const Bytes* file : {&raw, &rle})
        {
            Decoded d;
            d.image.DecodeTGA(file->data(), file->size(), "t.tga");
            EXPECT_EQ(d.image.width, width);
            EXPECT_EQ(d.image.height, height);
            EXPECT_EQ(d.image.bytesPerPixel, static_cast<int32_t>(bpp));
            EXPECT_EQ(d.image.format, c.format);
            EXPECT_EQ(d.Pixels(), pixels) << int(c.depth) << (file == &rle ? " rle" : " raw");
        }
    }
}

TEST(ImageTga, SkipsTheImageIdAndKeepsRowsInFileOrder)
{
    const Bytes pixels = Pattern(2 * 3 * 3);
    // The five id bytes sit between the 18-byte header and the pixels. Bit 0x20 asks for rows from
    // the top, yet the decoder stores them as they come and does not flip them.
    Bytes file = TgaHeader(2, 2, 3, 24, "hello", 0x20); // top-left origin
    file.insert(file.end(), pixels.begin(), pixels.end());
    Decoded d;
    d.image.DecodeTGA(file.data(), file.size(), "t.tga");
    EXPECT_EQ(d.Pixels(), pixels);
}

TEST(ImageTga, CutsShortAPacketThatWouldOverrunTheImage)
{
    Bytes file = TgaHeader(10, 3, 2, 24);
    // A packet byte with the high bit set is a run of its low seven bits plus one: 0xFF repeats
    // one pixel 128 times, but the image has room for 6. Unbounded, the run would write past the
    // block.
    const Bytes runOf128 = {0xFF, 1, 2, 3};
    file.insert(file.end(), runOf128.begin(), runOf128.end());
    Decoded run;
    run.image.DecodeTGA(file.data(), file.size(), "t.tga");
    EXPECT_EQ(run.Pixels(), (Bytes{1, 2, 3, 1, 2, 3, 1, 2, 3, 1, 2, 3, 1, 2, 3, 1, 2, 3}));

    Bytes rawFile = TgaHeader(11, 2, 2, 8);
    // With the high bit clear, 0x05 announces 6 literal pixels. The image takes 4, and the
    // remaining 5 and 4 are ignored.
    const Bytes rawOf6 = {0x05, 9, 8, 7, 6, 5, 4};
    rawFile.insert(rawFile.end(), rawOf6.begin(), rawOf6.end());
    Decoded raw;
    raw.image.DecodeTGA(rawFile.data(), rawFile.size(), "t.tga");
    EXPECT_EQ(raw.Pixels(), (Bytes{9, 8, 7, 6}));
}

TEST(ImageTga, RejectsUnsupportedAndDamagedFiles)
{
    auto withBody = [](Bytes header, const Bytes& body)
    {
        header.insert(header.end(), body.begin(), body.end());
        return header;
    };
    struct Case
    {
        const char* what;
        Bytes file;
    };
    // Several rows carry enough bytes for their pixels, so that the type or depth is the cause and
    // not the length. In \"rle packets stop\" each 0x81 is a run of 2, giving 4 of 200 pixels. The
    // absurd size would need about 17 GB, yet it is reported as corrupt rather than too large:
    // five bytes of packets cannot fill it, and that is found first.
    const Case cases[] = {
        {"colour-mapped", withBody(TgaHeader(1, 1, 1, 8), {0})},
        {"rle colour-mapped", withBody(TgaHeader(9, 1, 1, 8), {0, 0})},
        {"header cut", Bytes(12, 0)},
        {"zero width", TgaHeader(2, 0, 4, 24)},
        {"zero height", TgaHeader(10, 4, 0, 24)},
        {"15-bit depth", withBody(TgaHeader(2, 1, 1, 15), {0, 0})},
        {"4-bit depth", withBody(TgaHeader(3, 2, 1, 4), {0})},
        {"id past the end",
         []
         {
             Bytes b = TgaHeader(2, 1, 1, 8, "long id");
             b.resize(b.size() - 2);
             return b;
         }()},
        {"raw data short", withBody(TgaHeader(2, 2, 2, 24), Pattern(11))},
        {"rle packets stop", withBody(TgaHeader(10, 200, 1, 24), {0x81, 1, 2, 3, 0x81, 1, 2, 3})},
        {"rle raw packet cut", withBody(TgaHeader(11, 2, 1, 8), {0x01, 5})},
        {"absurd rle size", withBody(TgaHeader(10, 65535, 65535, 32), {0xFF, 1, 2, 3, 4})},
    };
    for (const Case& c : cases)
    {
        LogScope log;
        CImage image;
        try
        {
            image.DecodeTGA(c.file.data(), c.file.size(), "t.tga");
            ADD_FAILURE() << c.what << ": accepted";
            image.ReleasePixels();
        }
        catch (const CERROR& e)
        {
            EXPECT_EQ(e.code, 104) << c.what;
            EXPECT_EQ(e.message, "The file appears to be corrupt: t.tga") << c.what;
            EXPECT_EQ(log.Lines(), std::vector<std::string>{"The file appears to be corrupt"});
        }
        EXPECT_EQ(image.pixels, nullptr) << c.what;
    }
}

TEST(ImageLoad, MissingFileOrDirectoryIsCode101ForBothReaders)
{
    CTempDir dir;
    // On Linux a folder can often be opened for reading and fails only at the first read, so a
    // folder with a fitting name is a case of its own.
    std::filesystem::create_directory(dir.Path("folder.tga"));
    std::filesystem::create_directory(dir.Path("folder.bmp"));
    for (const char* name : {"none.tga", "none.BMP", "folder.tga", "folder.bmp"})
    {
        LogScope log;
        CImage image;
        const std::string path = dir.Path(name);
        const CERROR e = LoadFails(image, path);
        EXPECT_EQ(e.code, 101);
        EXPECT_EQ(e.message, "Could not open the file: " + path);
        EXPECT_EQ(log.Lines(),
                  (std::vector<std::string>{"Loading image: " + path, "Could not open the file"}));
    }
}

TEST(ImageLoad, FileReadersMatchTheDecodersOnPaddedAndCutFiles)
{
    CTempDir dir;
    const Bytes pixels = Pattern(3 * 4 * 3);
    const Bytes padded = BuildBMP(3, 4, 24, pixels, 108);
    {
        Decoded d;
        d.image.Load(dir.Write("padded.bmp", padded));
        EXPECT_EQ(d.Pixels(), pixels);
    }
    struct Case
    {
        const char* name;
        Bytes file;
        int32_t code;
    };
    // Code 0 means the file loads. Cutting 4 bytes from the BMP takes 3 of padding and one of the
    // last pixel, since losing the padding alone would be accepted; the TGA has no padding, so one
    // byte is enough.
    const Case cases[] = {
        {"cut.bmp", Bytes(padded.begin(), padded.end() - 4), 104},
        {"short.bmp", Bytes(padded.begin(), padded.begin() + 20), 104},
        {"empty.bmp", {}, 102},
        {"whole.tga", BuildTGA(2, 3, 4, 24, pixels), 0},
        {"cut.tga",
         [&]
         {
             Bytes b = BuildTGA(2, 3, 4, 24, pixels);
             b.pop_back();
             return b;
         }(),
         104},
    };
    for (const Case& c : cases)
    {
        Decoded d;
        const std::string path = dir.Write(c.name, c.file);
        if (c.code == 0)
        {
            d.image.Load(path);
            continue;
        }
        EXPECT_EQ(LoadFails(d.image, path).code, c.code) << c.name;
        EXPECT_EQ(d.image.pixels, nullptr) << c.name;
    }
}
