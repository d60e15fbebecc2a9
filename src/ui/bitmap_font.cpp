// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/bitmap_font.h"

#include "common/error.h"
#include "platform/sys_font.h"

#include <algorithm>
#include <cstring>

CBitmapFont* fpsFont = nullptr;

namespace
{
// Compiles one glyph into the list `list`; the unpack state must be the
// tight one set by CompileGlyphs.
bool CompileGlyph(SysFontHandle font, GLuint list, uint32_t code, int32_t* advance)
{
    SysGlyph glyph;
    if (!SysRenderGlyph(font, code, &glyph))
    {
        return false;
    }
    *advance = glyph.advance;
    glNewList(list, GL_COMPILE);
    glBitmap(glyph.width, glyph.height, static_cast<GLfloat>(-glyph.left),
             static_cast<GLfloat>(glyph.height - glyph.top), static_cast<GLfloat>(glyph.advance),
             0.0f, glyph.bits.empty() ? nullptr : glyph.bits.data());
    glEndList();
    return true;
}

bool CompileGlyphs(SysFontHandle font, GLuint base, int32_t (&advances)[CBitmapFont::GlyphCount])
{
    glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
    glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
    glPixelStorei(GL_UNPACK_LSB_FIRST, GL_FALSE);
    bool built = true;
    for (int32_t i = 0; i < CBitmapFont::GlyphCount && built; ++i)
    {
        built = CompileGlyph(font, base + static_cast<GLuint>(i),
                             static_cast<uint32_t>(CBitmapFont::FirstGlyph + i), &advances[i]);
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

void CBitmapFont::CallGlyphs(const char* text, size_t length) const
{
    // Bytes without a list of their own are mapped in a small buffer, so
    // that no call reaches past the 96 lists; strings are short, and one
    // chunk is one call.
    constexpr size_t ChunkSize = 256;
    unsigned char codes[ChunkSize];
    for (size_t start = 0; start < length; start += ChunkSize)
    {
        const size_t count = length - start < ChunkSize ? length - start : ChunkSize;
        for (size_t i = 0; i < count; ++i)
        {
            codes[i] = GlyphCode(static_cast<unsigned char>(text[start + i]));
        }
        glCallLists(static_cast<GLsizei>(count), GL_UNSIGNED_BYTE, codes);
    }
}

void CBitmapFont::Print(int32_t x, int32_t y, const char* text) const
{
    glColor3ub(colour[0], colour[1], colour[2]);
    glRasterPos2i(x, y);
    if (listBase == 0 || text == nullptr)
    {
        return;
    }
    glPushAttrib(GL_LIST_BIT);
    glListBase(listBase - FirstGlyph);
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
    for (const char c : text)
    {
        width += advances[GlyphCode(static_cast<unsigned char>(c)) - FirstGlyph];
    }
    return width;
}
