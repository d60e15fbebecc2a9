// SPDX-License-Identifier: GPL-3.0-or-later
#include "assets/texture.h"

#include "assets/model.h"
#include "common/settings.h"
#include "support/asset_builder.h"
#include "support/gl_context.h"
#include "support/temp_dir.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <algorithm>

#include <vector>

namespace
{
// Fills an image by repeating one texel. The pixels come from new[], so each test calls
// ReleasePixels once it has uploaded the image. `pixel` must hold exactly bytesPerPixel bytes: the
// whole vector is copied for each texel, and a longer one would run past the buffer on the last.
CImage SolidImage(int32_t width, int32_t height, int32_t bytesPerPixel, GLenum format,
                  const Bytes& pixel)
{
    CImage image;
    image.width = width;
    image.height = height;
    image.bytesPerPixel = bytesPerPixel;
    image.format = format;
    image.type = GL_UNSIGNED_BYTE;
    // The cast comes before the multiplication, so the product is formed in size_t rather than in
    // 32 bits.
    const size_t count = static_cast<size_t>(width) * height;
    image.pixels = new unsigned char[count * bytesPerPixel];
    for (size_t i = 0; i < count; ++i)
    {
        std::copy(pixel.begin(), pixel.end(), image.pixels + i * bytesPerPixel);
    }
    return image;
}

// The first texel of the bound texture's base level, read back as RGB (a
// luminance texel comes back as red only).
// Read back rather than drawn: the test then needs no shader compilation in
// the driver.
Rgb FirstTexel()
{
    GLint width = 0, height = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &height);
    // The 4 spare bytes keep texels[0] to texels[2] readable even when the level has no texels and
    // the product is 0.
    std::vector<unsigned char> texels(static_cast<size_t>(width) * height * 3 + 4);
    // Rows are packed tightly to match the buffer size. With GL's default alignment of 4, a row of
    // 33 RGB texels would step 100 bytes instead of 99, and seven rows would overrun the buffer.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGB, GL_UNSIGNED_BYTE, texels.data());
    return {texels[0], texels[1], texels[2]};
}

// Asks about whatever texture is bound to GL_TEXTURE_2D. The tests call this straight after
// UploadImage and so rely on it leaving its texture bound.
GLint Parameter(GLenum name)
{
    GLint value = 0;
    glGetTexParameteriv(GL_TEXTURE_2D, name, &value);
    return value;
}

// A level that was not defined reports a width of 0. Levels uses this to find its end, and the
// format test to see that mipmaps exist.
GLint LevelParameter(GLint level, GLenum name)
{
    GLint value = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, level, name, &value);
    return value;
}

// Every level of the bound texture, read back in `format`, until a level
// has no texels.
std::vector<Bytes> Levels(GLenum format, int32_t bytesPerPixel)
{
    std::vector<Bytes> levels;
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // A 16 x 16 texture yields five entries, 16, 8, 4, 2 and 1 texels wide, and stops at level 5.
    for (GLint level = 0; LevelParameter(level, GL_TEXTURE_WIDTH) > 0; ++level)
    {
        Bytes texels(static_cast<size_t>(LevelParameter(level, GL_TEXTURE_WIDTH)) *
                     LevelParameter(level, GL_TEXTURE_HEIGHT) * bytesPerPixel);
        glGetTexImage(GL_TEXTURE_2D, level, format, GL_UNSIGNED_BYTE, texels.data());
        levels.push_back(std::move(texels));
    }
    return levels;
}

// The bytes depend only on the size and depth, so a failing case repeats exactly from run to run.
CImage NoiseImage(int32_t width, int32_t height, int32_t bytesPerPixel, GLenum format)
{
    CImage image = SolidImage(width, height, bytesPerPixel, format, Bytes(bytesPerPixel, 0));
    uint32_t seed = static_cast<uint32_t>(width * 31 + height * 7 + bytesPerPixel);
    for (size_t i = 0; i < static_cast<size_t>(width) * height * bytesPerPixel; ++i)
    {
        // Unsigned arithmetic wraps modulo 2^32, which the generator relies on. The top byte is
        // used because the low bits of such a sequence repeat quickly: the lowest merely
        // alternates.
        seed = seed * 1664525u + 1013904223u;
        image.pixels[i] = static_cast<uint8_t>(seed >> 24);
    }
    return image;
}
} // namespace

using TextureTest = GLTest;

TEST_F(TextureTest, UploadsEveryFormatWithItsComponentsAndOrder)
{
    struct Case
    {
        const char* what;
        int32_t width, height, bytesPerPixel;
        GLenum format;
        Bytes pixel;
        Rgb expected;
        GLenum sizeQuery; // a component size that must be present
    };
    // No side here is a power of two, and the rows of all but the first two cases are not a
    // multiple of 4 bytes long. The colour cases have unequal outer components, so swapped
    // channels show: BGR 10, 120, 230 must read back as RGB 230, 120, 10.
    const Case cases[] = {
        {"100 x 60 BGR", 100, 60, 3, 0x80E0, {10, 120, 230}, {230, 120, 10}, GL_TEXTURE_RED_SIZE},
        {"BGRA", 33, 7, 4, 0x80E1, {200, 100, 50, 255}, {50, 100, 200}, GL_TEXTURE_ALPHA_SIZE},
        {"luminance", 5, 3, 1, GL_LUMINANCE, {180}, {180, 0, 0}, GL_TEXTURE_LUMINANCE_SIZE},
        {"luminance alpha",
         3,
         9,
         2,
         GL_LUMINANCE_ALPHA,
         {90, 255},
         {90, 0, 0},
         GL_TEXTURE_LUMINANCE_SIZE},
    };
    for (const Case& c : cases)
    {
        CImage image = SolidImage(c.width, c.height, c.bytesPerPixel, c.format, c.pixel);
        GLuint name = 0;
        glGenTextures(1, &name);
        UploadImage(name, image, GL_LINEAR_MIPMAP_LINEAR, GL_LINEAR);
        // The checks below read GL's own copy, so the source pixels can go first.
        image.ReleasePixels();
        EXPECT_GT(LevelParameter(0, GL_TEXTURE_WIDTH), 0) << c.what;
        EXPECT_GT(LevelParameter(1, GL_TEXTURE_WIDTH), 0) << c.what << ": mipmaps";
        EXPECT_GT(LevelParameter(0, c.sizeQuery), 0) << c.what;
        // A red component here would mean the grey image had been stored as RGB, which the colour
        // check alone need not reveal.
        if (c.bytesPerPixel <= 2)
        {
            EXPECT_EQ(LevelParameter(0, GL_TEXTURE_RED_SIZE), 0) << c.what << ": luminance";
        }
        const Rgb drawn = FirstTexel();
        // Every texel has the same colour, so resizing cannot alter it; the tolerance of 2 leaves
        // room for rounding in the stored format.
        EXPECT_NEAR(drawn.r, c.expected.r, 2) << c.what;
        EXPECT_NEAR(drawn.g, c.expected.g, 2) << c.what;
        EXPECT_NEAR(drawn.b, c.expected.b, 2) << c.what;
        glDeleteTextures(1, &name);
    }
}

// The loader builds the levels of power-of-two images itself; the picture
// must not change for it: every level holds the bytes gluBuild2DMipmaps
// gives, down to 1 x 1, the rows and columns of one texel included.
TEST_F(TextureTest, LoaderLevelsAreTheOnesGluBuilds)
{
    struct Case
    {
        int32_t width, height, bytesPerPixel;
        GLenum format;
    };
    const Case cases[] = {
        {16, 16, 3, 0x80E0},           {32, 4, 4, 0x80E1}, {4, 64, 1, GL_LUMINANCE},
        {8, 1, 2, GL_LUMINANCE_ALPHA}, {1, 16, 3, 0x80E0}, {1, 1, 4, 0x80E1},
        {256, 128, 3, 0x80E0},
    };
    for (const Case& c : cases)
    {
        CImage image = NoiseImage(c.width, c.height, c.bytesPerPixel, c.format);
        // Without this guard the comparison could pass without the loader's own level building
        // being exercised.
        ASSERT_TRUE(LoaderBuildsLevels(image));
        GLuint names[2] = {};
        glGenTextures(2, names);
        glBindTexture(GL_TEXTURE_2D, names[0]);
        // The noise rows have no padding. A 1 x 16 BGR image has 3-byte rows, which the default
        // alignment would read 4 bytes apart.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        gluBuild2DMipmaps(GL_TEXTURE_2D, c.bytesPerPixel, c.width, c.height, c.format,
                          GL_UNSIGNED_BYTE, image.pixels);
        // Must be read before UploadImage, which binds the second texture; Levels sees only the
        // bound one.
        const std::vector<Bytes> glu = Levels(c.format, c.bytesPerPixel);
        UploadImage(names[1], image, GL_LINEAR_MIPMAP_LINEAR, GL_LINEAR);
        const std::vector<Bytes> loader = Levels(c.format, c.bytesPerPixel);
        image.ReleasePixels();
        // Fatal on a mismatch, because the loop below indexes both lists by the GLU count.
        ASSERT_EQ(loader.size(), glu.size()) << c.width << " x " << c.height;
        for (size_t level = 0; level < glu.size(); ++level)
        {
            EXPECT_EQ(loader[level], glu[level])
                << c.width << " x " << c.height << " x " << c.bytesPerPixel << ", level " << level;
        }
        glDeleteTextures(2, names);
    }
}

// Levels built beforehand (on another thread, say) are the ones uploaded.
TEST_F(TextureTest, UploadsLevelsBuiltBeforehand)
{
    CImage image = NoiseImage(8, 8, 3, 0x80E0);
    CMipChain chain;
    BuildMipChain(image, chain);
    // The chain leaves out the base level: 8 x 8 gives 4 x 4, 2 x 2 and 1 x 1.
    ASSERT_EQ(chain.levels.size(), 3u);
    EXPECT_EQ(chain.levels.back().width, 1);
    // Overwriting the built bytes marks the chain, so levels rebuilt from the noise can be told
    // from the ones handed in.
    std::fill(chain.bytes.begin(), chain.bytes.end(), uint8_t{9});
    GLuint name = 0;
    glGenTextures(1, &name);
    UploadImage(name, image, GL_LINEAR_MIPMAP_LINEAR, GL_LINEAR, KeepWrap, &chain);
    image.ReleasePixels();
    const std::vector<Bytes> levels = Levels(0x80E0, 3);
    // The base level plus the three from the chain. Level 3 is a single BGR texel, hence three
    // bytes of 9.
    ASSERT_EQ(levels.size(), 4u);
    EXPECT_EQ(levels[3], Bytes(3, 9));
    glDeleteTextures(1, &name);
}

TEST_F(TextureTest, SetsTheOwnersFiltersAndWrap)
{
    struct Case
    {
        GLint minFilter, magFilter, wrap, expectedWrap;
    };
    const Case cases[] = {
        {GL_NEAREST, GL_NEAREST, KeepWrap, GL_REPEAT},
        {GL_LINEAR_MIPMAP_NEAREST, GL_LINEAR, GL_CLAMP_TO_EDGE, GL_CLAMP_TO_EDGE},
        {GL_LINEAR, GL_LINEAR, GL_CLAMP, GL_CLAMP},
    };
    for (const Case& c : cases)
    {
        CImage image = SolidImage(7, 5, 3, 0x80E0, {1, 2, 3}); // odd rows: no padding
        GLuint name = 0;
        glGenTextures(1, &name);
        UploadImage(name, image, c.minFilter, c.magFilter, c.wrap);
        image.ReleasePixels();
        EXPECT_EQ(Parameter(GL_TEXTURE_MIN_FILTER), c.minFilter);
        EXPECT_EQ(Parameter(GL_TEXTURE_MAG_FILTER), c.magFilter);
        EXPECT_EQ(Parameter(GL_TEXTURE_WRAP_S), c.expectedWrap);
        EXPECT_EQ(Parameter(GL_TEXTURE_WRAP_T), c.expectedWrap);
        glDeleteTextures(1, &name);
    }
}

// Each material takes one slot, with or without a texture, and a second right after it for a
// normal map: 2 + 1 + 2 + 1 = 6. textureIndex names the first of them.
TEST_F(TextureTest, ModelMaterialsGetSlotsWithTheNormalMapNext)
{
    CTempDir dir;
    const Bytes grey = BuildTGA(3, 4, 4, 8, Bytes(16, 77));
    dir.Write("t.tga", grey);
    dir.Write("n.tga", grey);
    dir.Write("only_n.tga", grey);
    const TdsMesh mesh = OneTriangle("m", "both");
    const Bytes file = Build3DS({{"both", {}, "t.tga", "n.tga"},
                                 {"plain", {}, "", ""},
                                 {"normal only", {}, "", "only_n.tga"},
                                 {"texture", {}, "t.tga", ""}},
                                {mesh});
    // The filters are set before Load, since the textures it creates are expected to carry them.
    settings.display.minFilter = GL_NEAREST;
    settings.display.magFilter = GL_NEAREST;
    CModel model;
    model.Load(dir.Write("m.3ds", file));
    // Slots: both 0 and 1, plain 2, normal only 3 and 4, texture 5.
    ASSERT_EQ(model.textureCount, 6u);
    std::vector<uint32_t> indices;
    for (const CMaterial& m : model.materials)
    {
        indices.push_back(m.textureIndex);
    }
    EXPECT_EQ(indices, (std::vector<uint32_t>{0, 2, 3, 5}));
    // Slots 2 and 3 are left out: they belong to the materials that name no colour texture.
    for (const uint32_t slot : {0u, 1u, 4u, 5u})
    {
        glBindTexture(GL_TEXTURE_2D, model.textures[slot]);
        EXPECT_EQ(LevelParameter(0, GL_TEXTURE_WIDTH), 4) << slot;
        EXPECT_EQ(Parameter(GL_TEXTURE_MIN_FILTER), GL_NEAREST);
    }
    EXPECT_TRUE(model.meshes.front().hasNormalMap);
    // The name is copied first because Clear nulls the array, and it is needed to ask GL whether
    // the texture is really gone.
    const GLuint first = model.textures[0];
    model.Clear();
    EXPECT_EQ(model.textures, nullptr);
    EXPECT_FALSE(glIsTexture(first));
}

TEST_F(TextureTest, MissingTextureFileFailsTheModelLoad)
{
    CTempDir dir;
    const Bytes file = Build3DS({{"m", {}, "absent.tga", ""}}, {OneTriangle("m", "m")});
    CModel model;
    // Caught by hand rather than with EXPECT_THROW, so that the code and the message can both be
    // checked.
    try
    {
        model.Load(dir.Write("m.3ds", file));
        ADD_FAILURE() << "loaded without its texture";
    }
    catch (const CERROR& e)
    {
        EXPECT_EQ(e.code, 101);
        EXPECT_EQ(e.message, "Could not open the file: " + dir.Path("absent.tga"));
    }
    // Clear must also work on a model whose load stopped halfway, and leave no materials behind.
    model.Clear();
    EXPECT_TRUE(model.materials.empty());
}
