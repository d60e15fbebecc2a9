// SPDX-License-Identifier: GPL-3.0-or-later
// Fonts on the real GL: the program's four fonts, the lists they make, and
// what Print draws.
#include "ui/bitmap_font.h"

#include "common/error.h"
#include "platform/sys_font.h"
#include "support/gl_context.h"

#include <GL/gl.h>

#include <vector>

namespace
{
struct FontCase
{
    const char* face;
    int32_t size;
    int32_t weight;
    bool italic;
};

// The faces, sizes and weights the program asks for.
const FontCase ProgramFonts[] = {
    {"Impact", 20, 600, false},
    {"Courier", 14, 600, false},
    {"Arial Black", 30, 400, false},
    {"Arial Black", 60, 600, true},
};

class BitmapFontTest : public GLTest
{
  protected:
    void SetUp() override
    {
        GLTest::SetUp();
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(0, 800, 600, 0, -1, 1);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glDisable(GL_DEPTH_TEST);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
    }

    // Pixels of `colour` inside the overlay rectangle (top-left origin).
    static int CountColour(int left, int top, int right, int bottom, Rgb colour)
    {
        const int w = right - left;
        const int h = bottom - top;
        std::vector<unsigned char> rgba(static_cast<size_t>(w) * h * 4);
        glReadPixels(left, 600 - bottom, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
        int count = 0;
        for (size_t i = 0; i < rgba.size(); i += 4)
        {
            count += rgba[i] == colour.r && rgba[i + 1] == colour.g && rgba[i + 2] == colour.b;
        }
        return count;
    }

    static std::vector<unsigned char> Snapshot()
    {
        std::vector<unsigned char> rgba(800 * 600 * 4);
        glReadPixels(0, 0, 800, 600, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
        return rgba;
    }
};
} // namespace

// Every face the program names, installed or not, gives a text font: each
// printable character has ink, metrics add up, and the cell is near the size.
TEST_F(BitmapFontTest, ProgramFontsRenderEveryPrintableCharacter)
{
    for (const FontCase& c : ProgramFonts)
    {
        SCOPED_TRACE(c.face);
        SysFontRequest request;
        request.face = c.face;
        request.size = c.size;
        request.weight = c.weight;
        request.italic = c.italic;
        SysFontHandle font = SysCreateFont(request);
        ASSERT_NE(font, nullptr);
        for (uint32_t code = '!'; code <= '~'; ++code)
        {
            SysGlyph glyph;
            ASSERT_TRUE(SysRenderGlyph(font, code, &glyph)) << code;
            EXPECT_GT(glyph.width * glyph.height, 0) << static_cast<char>(code);
            EXPECT_GT(glyph.advance, 0) << static_cast<char>(code);
            EXPECT_EQ(glyph.bits.size(), static_cast<size_t>((glyph.width + 7) / 8 * glyph.height));
        }
        SysDeleteFont(font);

        const CBitmapFont bitmapFont(c.face, c.size, c.weight, c.italic, 255, 255, 255);
        EXPECT_NE(bitmapFont.listBase, 0u);
        EXPECT_EQ(bitmapFont.lineHeight, bitmapFont.ascent + bitmapFont.descent);
        EXPECT_GE(bitmapFont.lineHeight, c.size * 3 / 4);
        EXPECT_LE(bitmapFont.lineHeight, c.size * 5 / 4);
        EXPECT_GT(bitmapFont.averageCharWidth, 0);
        EXPECT_LT(bitmapFont.averageCharWidth, bitmapFont.lineHeight);
    }
}

// The console lays text out by the average width, so its face must move the
// pen by exactly that much for every character.
TEST_F(BitmapFontTest, ConsoleFaceIsFixedPitchAtItsAverageWidth)
{
    const CBitmapFont font("Courier", 14, 600, false, 0, 0, 0);
    EXPECT_EQ(font.lineHeight, 14);
    SysFontRequest request;
    request.face = "Courier";
    request.size = 14;
    request.weight = 600;
    SysFontHandle handle = SysCreateFont(request);
    ASSERT_NE(handle, nullptr);
    for (const char ch : {' ', 'i', 'W', 'm', '_', '~'})
    {
        SysGlyph glyph;
        ASSERT_TRUE(SysRenderGlyph(handle, static_cast<unsigned char>(ch), &glyph));
        EXPECT_EQ(glyph.advance, font.averageCharWidth) << ch;
    }
    SysDeleteFont(handle);
}

TEST_F(BitmapFontTest, PrintDrawsInItsColourAtTheBaseline)
{
    const CBitmapFont font("Courier", 14, 600, false, 30, 230, 30);
    font.Print(100, 100, "Hello");
    // Ink above the baseline, within the five cells; none below the descent.
    EXPECT_GT(
        CountColour(100, 100 - font.ascent, 100 + 5 * font.averageCharWidth, 100, {30, 230, 30}),
        20);
    EXPECT_EQ(CountColour(0, 100 + font.descent, 800, 600, {30, 230, 30}), 0);
    GLfloat raster[4] = {};
    glGetFloatv(GL_CURRENT_RASTER_POSITION, raster);
    EXPECT_FLOAT_EQ(raster[0], 100.0f + 5 * font.averageCharWidth);
}

TEST_F(BitmapFontTest, EmptyTextSetsOnlyColourAndRasterPosition)
{
    const CBitmapFont font("Courier", 14, 600, false, 10, 20, 30);
    font.Print(50, 120, "");
    EXPECT_EQ(CountColour(0, 0, 800, 600, {0, 0, 0}), 800 * 600);
    GLfloat raster[4] = {};
    glGetFloatv(GL_CURRENT_RASTER_POSITION, raster);
    EXPECT_FLOAT_EQ(raster[0], 50.0f);
    EXPECT_FLOAT_EQ(raster[1], 600.0f - 120.0f);
    GLfloat colour[4] = {};
    glGetFloatv(GL_CURRENT_COLOR, colour);
    EXPECT_NEAR(colour[0] * 255.0f, 10.0f, 0.5f);
    EXPECT_NEAR(colour[2] * 255.0f, 30.0f, 0.5f);
}

// Bytes without lists of their own (a name typed with a non-English layout)
// draw the substitute glyph and never reach the lists of another font.
TEST_F(BitmapFontTest, BytesOutsideTheGlyphRangeDrawTheSubstitute)
{
    const CBitmapFont font("Courier", 14, 600, false, 255, 255, 255);
    const CBitmapFont neighbour("Arial Black", 60, 600, true, 255, 0, 0);
    font.Print(100, 100, "a?\x01?");
    const std::vector<unsigned char> expected = Snapshot();
    glClear(GL_COLOR_BUFFER_BIT);
    font.Print(100, 100, "a\xC8\x01\xFF");
    EXPECT_EQ(Snapshot(), expected);
    EXPECT_EQ(CountColour(0, 0, 800, 600, {255, 0, 0}), 0);
}

// Text is UTF-8: each letter of the catalogues' languages draws a glyph of
// its own (not the substitute, not its bytes as two characters), and widths
// add up by character.
TEST_F(BitmapFontTest, UtfEightLettersDrawTheirOwnGlyphs)
{
    const CBitmapFont font("Arial Black", 30, 400, false, 255, 255, 255);
    font.Print(100, 100, "?");
    const std::vector<unsigned char> substitute = Snapshot();
    for (const char* letter : {"ä", "Ö", "ü", "ß", "é", "è", "ê", "à", "ç", "ñ", "¿", "¡", "œ",
                               "«", "…", "’"})
    {
        glClear(GL_COLOR_BUFFER_BIT);
        font.Print(100, 100, letter);
        const std::vector<unsigned char> drawn = Snapshot();
        EXPECT_NE(drawn, substitute) << letter;
        EXPECT_GT(CountColour(90, 60, 160, 110, {255, 255, 255}), 0) << letter;
        size_t at = 0;
        const uint32_t code = CBitmapFont::NextCharacter(letter, &at);
        EXPECT_EQ(at, std::string(letter).size()) << letter;
        EXPECT_EQ(font.TextWidth(std::string("a") + letter),
                  font.Advance('a') + font.Advance(code)) << letter;
    }
    EXPECT_EQ(CBitmapFont::CharacterCount("Größe"), 5u);
    // A stray lead byte, a cut sequence and an overlong form are no letters.
    for (const char* bad : {"\xC3", "\xE2\x80", "\xC0\xAF"})
    {
        size_t at = 0;
        EXPECT_EQ(CBitmapFont::NextCharacter(bad, &at), CBitmapFont::NoCharacter) << bad;
        EXPECT_EQ(at, 1u);
    }
}

TEST_F(BitmapFontTest, RecreatingReplacesTheListsAndDestructionDeletesThem)
{
    auto* font = new CBitmapFont("Courier", 14, 600, false, 0, 0, 0);
    const GLuint first = font->listBase;
    font->Create("Arial Black", 30, 400, false);
    const GLuint second = font->listBase;
    ASSERT_NE(second, 0u);
    EXPECT_TRUE(glIsList(second + CBitmapFont::GlyphCount - 1));
    if (second != first)
    {
        EXPECT_FALSE(glIsList(first));
    }
    EXPECT_GT(font->lineHeight, 20);
    delete font;
    EXPECT_FALSE(glIsList(second));
    EXPECT_FALSE(glIsList(second + CBitmapFont::GlyphCount - 1));
}

TEST_F(BitmapFontTest, AFontThatCannotBeMadeThrowsCodeOneAndKeepsTheOldLists)
{
    CBitmapFont font("Courier", 14, 600, false, 0, 0, 0);
    const GLuint base = font.listBase;
    try
    {
        font.Create("Courier", 0, 600, false);
        FAIL() << "a zero size made a font";
    }
    catch (const CERROR& error)
    {
        EXPECT_EQ(error.code, 1);
        EXPECT_EQ(error.message, "Could not create font.");
    }
    EXPECT_EQ(font.listBase, base);
    EXPECT_TRUE(glIsList(base));
}
