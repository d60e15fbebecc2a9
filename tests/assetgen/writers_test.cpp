// SPDX-License-Identifier: GPL-3.0-or-later
// The art generator's writers, which also build test fixtures: TGA packets,
// the 3DS chunk tree and WAV files.
#include "assetgen/art_files.h"

#include "tds_writer.h"
#include "tga_writer.h"
#include "wav_writer.h"

#include <gtest/gtest.h>

using namespace artfiles;

namespace
{
// Checks the encoders by reading their output back: an image, scene or sound is built in memory,
// encoded to bytes, then compared with the input through DecodeTga or ChunkWalker, or byte by byte
// where the layout itself is under test. Stripes supplies the TGA pixels, mixing repeats with
// single values so that both packet kinds come into play. The tests share no state and write no
// files, so a failure lies with an encoder or the reader paired with it.
TgaImage Stripes(int width, int height, int bytesPerPixel)
{
    TgaImage image{width, height, bytesPerPixel, {}};
    for (int i = 0; i < width * height; ++i)
        for (int k = 0; k < bytesPerPixel; ++k)
            // Runs of 5 equal pixels that cross row ends, then single pixels.
            image.pixels.push_back(
                static_cast<std::uint8_t>(i < width * height / 2 ? (i / 5) * 7 + k : i * 13 + k));
    return image;
}
} // namespace

TEST(TgaWriter, RunLengthDecodesToTheUncompressedPixels)
{
    struct Case
    {
        int width, height, bytesPerPixel, expectedType;
    };
    // 129 x 2 gives 258 pixels and 300 x 3 gives 900, more than the 128 one TGA packet can hold,
    // so the encoder has to split; 1 x 1 is the smallest image.
    const Case cases[] = {{7, 5, 3, 10}, {300, 3, 4, 10}, {1, 1, 1, 11}, {129, 2, 2, 11}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.width * 10 + c.bytesPerPixel);
        const TgaImage image = Stripes(c.width, c.height, c.bytesPerPixel);
        const auto raw = DecodeTga(EncodeTga(image));
        const auto packed = DecodeTga(EncodeTga(image, {true, {}}));
        ASSERT_TRUE(raw && packed);
        EXPECT_EQ(packed->type, c.expectedType);
        // Run-length TGA types lie 8 above their raw forms: 10 pairs with 2 for colour, 11 with 3
        // for grey.
        EXPECT_EQ(raw->type, c.expectedType - 8);
        EXPECT_EQ(raw->pixels, image.pixels);
        EXPECT_EQ(packed->pixels, image.pixels);
        EXPECT_TRUE(packed->dataEndsAtFileEnd);
        // The low four descriptor bits count the alpha bits: 8 for pixels of 2 and 4 bytes, 0 for
        // 1 and 3.
        EXPECT_EQ(packed->descriptor, c.bytesPerPixel % 2 == 0 ? 8 : 0);
    }
}

TEST(TgaWriter, ImageIdSitsBetweenHeaderAndPixels)
{
    const TgaImage image = Stripes(2, 2, 3);
    const auto bytes = EncodeTga(image, {false, "fixture"});
    ASSERT_EQ(bytes.size(), 18u + 7u + 12u);
    EXPECT_EQ(bytes[0], 7);
    EXPECT_EQ(std::string(bytes.begin() + 18, bytes.begin() + 25), "fixture");
    EXPECT_EQ(DecodeTga(bytes)->pixels, image.pixels);
}

TEST(TdsWriter, SceneRoundTripsThroughTheChunkTree)
{
    TdsScene scene;
    scene.materials.push_back(
        {"Ivory", {1, 2, 3}, {10, 20, 30}, {4, 5, 6}, "ivory.tga", "ivory_n.tga"});
    TdsMeshDesc mesh;
    mesh.name = "Tri";
    // With 9 in place of 10 the three points would lie on one line. The file has to hold (1, -3,
    // 2) for the reader to give (1, 2, 3) back.
    mesh.fileVertices = {FileFromYUp(1, 2, 3), FileFromYUp(4, 5, 6), FileFromYUp(7, 8, 10)};
    mesh.texCoords = {{0, 0}, {1, 0}, {0, 1}};
    mesh.faces = {{0, 1, 2}};
    mesh.smoothing = {0x5};
    mesh.materialName = "Ivory";
    scene.meshes.push_back(mesh);

    const Model model = ChunkWalker(EncodeTds(scene)).Walk();
    ASSERT_TRUE(model.valid) << "every chunk length must cover its children exactly";
    ASSERT_EQ(model.materials.size(), 1u);
    EXPECT_EQ(model.materials[0].texture, "ivory.tga");
    EXPECT_EQ(model.materials[0].bump, "ivory_n.tga");
    EXPECT_EQ(model.materials[0].diffuse, (std::array<std::uint8_t, 3>{10, 20, 30}));
    ASSERT_EQ(model.meshes.size(), 1u);
    const Mesh& m = model.meshes[0];
    EXPECT_EQ(m.material, "Ivory");
    // The reader's (x, y, z) -> (x, z, -y) undoes FileFromYUp.
    EXPECT_EQ(m.positions[0], (std::array<float, 3>{1, 2, 3}));
    EXPECT_EQ(m.positions[2], (std::array<float, 3>{7, 8, 10}));
    EXPECT_EQ(m.faces, mesh.faces);
    EXPECT_EQ(m.smoothing, mesh.smoothing);
    EXPECT_EQ(m.uvs, mesh.texCoords);
}

TEST(TdsWriter, ChunkWriterPatchesNestedLengths)
{
    CTdsChunkWriter out;
    out.Begin(TdsMain);
    out.Begin(TdsEditor);
    out.PutU32(0xDEADBEEF);
    out.End();
    out.Begin(0xB000); // key-frame data, which a reader skips
    out.PutName("x");
    out.End();
    out.End();
    const auto& b = out.Bytes();
    // Main header 6, editor chunk 6 + 4, key-frame chunk 6 + 2 with the name's closing zero: a
    // chunk's length counts its own header and its children.
    ASSERT_EQ(b.size(), 6u + 10u + 8u);
    EXPECT_EQ(b[2], 24);
    EXPECT_EQ(b[8], 10);
    EXPECT_EQ(b[16], 0x00);
    EXPECT_EQ(b[17], 0xB0);
    EXPECT_EQ(b[18], 8);
}

TEST(WavWriter, HeaderDescribesTheSamplesThatFollowIt)
{
    const WavSound sound{22050, 2, {0, -1, 32767, -32768, 258, 7}};
    const std::vector<std::uint8_t> file = EncodeWav(sound);
    // 48 is the 36 header bytes after the RIFF size plus 12 of samples; the byte rate 0x15888 is
    // 88200, or 22050 frames of 4 bytes.
    const std::vector<std::uint8_t> header = {
        'R',  'I', 'F', 'F', 48, 0, 0,   0,   'W', 'A',  'V',  'E', 'f', 'm',  't',
        ' ',  16,  0,   0,   0,  1, 0,   2,   0,   0x22, 0x56, 0,   0,   0x88, 0x58,
        0x01, 0,   4,   0,   16, 0, 'd', 'a', 't', 'a',  12,   0,   0,   0};
    ASSERT_EQ(file.size(), header.size() + 12);
    EXPECT_EQ(std::vector<std::uint8_t>(file.begin(), file.begin() + 44), header);
    const std::vector<std::uint8_t> samples = {0, 0, 0xff, 0xff, 0xff, 0x7f, 0, 0x80, 2, 1, 7, 0};
    EXPECT_EQ(std::vector<std::uint8_t>(file.begin() + 44, file.end()), samples);
}
