// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/bitmap_font.h"

#include "common/error.h"
#include "platform/sys_font.h"

#include <algorithm>
#include <iterator>
#include <cstring>

CBitmapFont* fpsFont = nullptr;

namespace
{
// The character the list `index` draws.
uint32_t GlyphCharacter(int32_t index)
{
    // Undoes GlyphIndex by taking off one block's size at a time: index 200 is past ASCII, leaving
    // 104, and past Latin-1, leaving 8, so it draws ExtraGlyphs[8], 0x201D.
    if (index < CBitmapFont::AsciiCount)
    {
        return static_cast<uint32_t>(CBitmapFont::FirstGlyph + index);
    }
    index -= CBitmapFont::AsciiCount;
    if (index < CBitmapFont::LatinCount)
    {
        return static_cast<uint32_t>(CBitmapFont::LatinFirst + index);
    }
    return CBitmapFont::ExtraGlyphs[index - CBitmapFont::LatinCount];
}

// Compiles one glyph into the list `list`; the unpack state must be the
// tight one set by CompileGlyphs.
bool CompileGlyph(SysFontHandle font, GLuint list, uint32_t code, int32_t* advance)
{
    SysGlyph glyph;
    // Rendered before glNewList, so that a failure returns with no list left open.
    if (!SysRenderGlyph(font, code, &glyph))
    {
        return false;
    }
    *advance = glyph.advance;
    glNewList(list, GL_COMPILE);
    // The origin is counted from the bitmap's bottom left corner, so height less top is the number
    // of rows below the baseline: a height of 14 and a top of 11 put 3 rows there. A glyph without
    // bits still gets its list, which moves the raster position by its advance.
    glBitmap(glyph.width, glyph.height, static_cast<GLfloat>(-glyph.left),
             static_cast<GLfloat>(glyph.height - glyph.top), static_cast<GLfloat>(glyph.advance),
             0.0f, glyph.bits.empty() ? nullptr : glyph.bits.data());
    glEndList();
    return true;
}

bool CompileGlyphs(SysFontHandle font, GLuint base, int32_t (&advances)[CBitmapFont::GlyphCount])
{
    // glBitmap reads its bits under the unpack state in force while the list is compiled, so the
    // state is set once round the whole loop. It is the caller's again afterwards, also when a
    // glyph fails, since a failure ends the loop instead of returning.
    glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
    glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
    glPixelStorei(GL_UNPACK_LSB_FIRST, GL_FALSE);
    bool built = true;
    for (int32_t i = 0; i < CBitmapFont::GlyphCount && built; ++i)
    {
        built = CompileGlyph(font, base + static_cast<GLuint>(i), GlyphCharacter(i), &advances[i]);
    }
    glPopClientAttrib();
    return built;
}
} // namespace

CBitmapFont::CBitmapFont(const char* face, int32_t size, int32_t weight, bool italic, uint8_t red,
                         uint8_t green, uint8_t blue)
    : colour{red, green, blue}
{
    Create(face, size, weight, italic);
}

CBitmapFont::~CBitmapFont()
{
    DeleteLists();
}

void CBitmapFont::DeleteLists()
{
    // Zero stands for no lists, and setting it again after the deletion makes a further call do
    // nothing.
    if (listBase != 0)
    {
        glDeleteLists(listBase, GlyphCount);
        listBase = 0;
    }
}

void CBitmapFont::Create(const char* face, int32_t size, int32_t weight, bool italic)
{
    SysFontRequest request;
    request.face = face;
    request.size = size;
    request.weight = weight;
    request.italic = italic;
    SysFontHandle font = SysCreateFont(request);
    if (font == nullptr)
    {
        throw CERROR(ErrorCode::CreateFont, "Could not create font.");
    }
    DeleteLists();
    const GLuint base = glGenLists(GlyphCount);
    if (base == 0)
    {
        // The font handle is needed just until the glyphs and metrics are read; both failures
        // below and the normal end delete it.
        SysDeleteFont(font);
        throw CERROR(ErrorCode::GenerateLists, "Could not generate display lists.");
    }
    int32_t glyphAdvances[GlyphCount] = {};
    if (!CompileGlyphs(font, base, glyphAdvances))
    {
        glDeleteLists(base, GlyphCount);
        SysDeleteFont(font);
        throw CERROR(ErrorCode::FontBitmaps, "Could not create font bitmaps.");
    }
    const SysFontMetrics metrics = SysGetFontMetrics(font);
    lineHeight = metrics.height;
    averageCharWidth = metrics.averageCharWidth;
    ascent = metrics.ascent;
    descent = metrics.descent;
    std::copy(glyphAdvances, glyphAdvances + GlyphCount, advances);
    SysDeleteFont(font);
    listBase = base;
}

uint16_t CBitmapFont::GlyphIndex(uint32_t code)
{
    // The blocks follow the order of the lists, and GlyphCharacter must keep the same order. For
    // example 0xE9 (233) gives 96 + 233 - 160 = 169, and list 169 was compiled from 169 - 96 + 160
    // = 233.
    if (code >= static_cast<uint32_t>(FirstGlyph) &&
        code < static_cast<uint32_t>(FirstGlyph + AsciiCount))
    {
        return static_cast<uint16_t>(code - FirstGlyph);
    }
    if (code >= static_cast<uint32_t>(LatinFirst) &&
        code < static_cast<uint32_t>(LatinFirst + LatinCount))
    {
        return static_cast<uint16_t>(AsciiCount + code - LatinFirst);
    }
    for (size_t i = 0; i < std::size(ExtraGlyphs); ++i)
    {
        if (ExtraGlyphs[i] == code)
        {
            return static_cast<uint16_t>(AsciiCount + LatinCount + i);
        }
    }
    // Codes 128 to 159, NoCharacter and whatever else has no list end here, at index 63 - 32 = 31,
    // so the result is below GlyphCount for every code.
    return static_cast<uint16_t>(SubstituteGlyph - FirstGlyph);
}

uint32_t CBitmapFont::NextCharacter(const char* text, size_t length, size_t* at)
{
    const auto byte = [text](size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(*at);
    size_t count = 0;
    uint32_t code = 0;
    // The lead byte tells how many bytes follow and gives the top bits. 0xC0 and 0xC1 could only
    // begin overlong forms, and 0xF5 and above lie past 0x10FFFF, so they keep count 0 and are
    // strays.
    if (lead >= 0xC2 && lead <= 0xDF)
    {
        count = 1;
        code = lead & 0x1Fu;
    }
    else if (lead >= 0xE0 && lead <= 0xEF)
    {
        count = 2;
        code = lead & 0x0Fu;
    }
    else if (lead >= 0xF0 && lead <= 0xF4)
    {
        count = 3;
        code = lead & 0x07u;
    }
    // A byte that is not ASCII and starts no character is no character.
    const uint32_t stray = lead < 0x80 ? lead : NoCharacter;
    // ASCII leaves here as itself. So does a character cut off by the end of the text, as
    // NoCharacter, before any byte past `length` is read. `*at` must be below `length` on entry,
    // for the lead byte is read unchecked.
    if (count == 0 || *at + count >= length)
    {
        ++*at;
        return stray;
    }
    for (size_t k = 1; k <= count; ++k)
    {
        // Just the lead byte is skipped, so the byte that broke the sequence is read again as a
        // possible start: 0xC3 0x41 gives NoCharacter and then 'A'.
        if ((byte(*at + k) & 0xC0u) != 0x80u)
        {
            ++*at;
            return stray;
        }
        // Each further byte adds six bits: 0xC3 0xA9 starts as 3 and becomes 3 * 64 + 41 = 233.
        code = (code << 6) | (byte(*at + k) & 0x3Fu);
    }
    // Overlong forms and surrogates are not characters.
    const uint32_t least[] = {0, 0x80, 0x800, 0x10000};
    // `least` is indexed by the number of further bytes: 0xE0 0x80 0x80 decodes to 0, below 0x800,
    // and is refused.
    if (code < least[count] || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF)
    {
        ++*at;
        return stray;
    }
    *at += count + 1;
    return code;
}

uint32_t CBitmapFont::NextCharacter(const std::string& text, size_t* at)
{
    return NextCharacter(text.data(), text.size(), at);
}

size_t CBitmapFont::CharacterCount(const std::string& text)
{
    size_t count = 0;
    // Ends for any bytes, since NextCharacter moves `at` by at least one each time.
    for (size_t at = 0; at < text.size(); ++count)
    {
        NextCharacter(text, &at);
    }
    return count;
}

void CBitmapFont::CallGlyphs(const char* text, size_t length) const
{
    // The characters are mapped in a small buffer, so that no call reaches
    // past the font's lists; strings are short, and one chunk is one call.
    constexpr size_t ChunkSize = 256;
    uint16_t codes[ChunkSize];
    size_t at = 0;
    while (at < length)
    {
        size_t count = 0;
        // A chunk counts characters, not bytes, so none is split between two calls: 300 characters
        // go as 256 and then 44.
        while (count < ChunkSize && at < length)
        {
            codes[count++] = GlyphIndex(NextCharacter(text, length, &at));
        }
        glCallLists(static_cast<GLsizei>(count), GL_UNSIGNED_SHORT, codes);
    }
}

void CBitmapFont::Print(int32_t x, int32_t y, const char* text) const
{
    // The colour must come before the raster position: GL stores the current colour with the
    // position, and glBitmap draws in that stored colour.
    glColor3ub(colour[0], colour[1], colour[2]);
    glRasterPos2i(x, y);
    if (listBase == 0 || text == nullptr)
    {
        return;
    }
    // Saves the list base, so that lists called elsewhere keep their own numbering.
    glPushAttrib(GL_LIST_BIT);
    glListBase(listBase);
    CallGlyphs(text, std::strlen(text));
    glPopAttrib();
}

void CBitmapFont::Print(int32_t x, int32_t y, const std::string& text) const
{
    Print(x, y, text.c_str());
}

int32_t CBitmapFont::TextWidth(const std::string& text) const
{
    int32_t width = 0;
    for (size_t at = 0; at < text.size();)
    {
        // Decodes and substitutes as CallGlyphs does, so the width agrees with what the lists
        // move.
        width += Advance(NextCharacter(text, &at));
    }
    return width;
}
