// SPDX-License-Identifier: GPL-3.0-or-later
#include "text.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>

// Finds a bold font file through fontconfig and draws one line of UTF-8 text with FreeType into a
// mask of coverage values from 0 to 1. RenderText has the text decoded into character codes and
// copies out each rendered glyph before sizing the mask, because the width is the sum of the glyph
// advances. Failure is reported by an empty path or an empty mask.
std::string FindFontFile(const std::vector<std::string>& families)
{
    std::string found;
    if (!FcInit())
        return found;
    for (const std::string& family : families)
    {
        FcPattern* pattern = FcPatternCreate();
        FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
        FcPatternAddInteger(pattern, FC_WEIGHT, FC_WEIGHT_BOLD);
        FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
        FcDefaultSubstitute(pattern);
        FcResult result = FcResultNoMatch;
        FcPattern* match = FcFontMatch(nullptr, pattern, &result);
        FcChar8* file = nullptr;
        FcChar8* matchedFamily = nullptr;
        // Fontconfig offers the nearest substitute when a family is absent, so a match counts only
        // if its first family name equals the requested one exactly, case included.
        if (match && FcPatternGetString(match, FC_FAMILY, 0, &matchedFamily) == FcResultMatch &&
            family == reinterpret_cast<const char*>(matchedFamily) &&
            FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch)
            found = reinterpret_cast<const char*>(file);
        if (match)
            FcPatternDestroy(match);
        FcPatternDestroy(pattern);
        if (!found.empty())
            break;
    }
    return found;
}

namespace
{
struct Glyph
{
    int left, top, width, rows, advance;
    std::vector<unsigned char> bitmap;
};

// The characters of UTF-8 `text`; a byte that starts no character stands
// for itself.
std::vector<FT_ULong> Characters(const std::string& text)
{
    std::vector<FT_ULong> codes;
    for (std::size_t i = 0; i < text.size();)
    {
        const auto lead = static_cast<unsigned char>(text[i]);
        // The number of continuation bytes the lead byte announces. For 0xC3 0xA9 it is 1: the
        // lead keeps 0xC3 & 0x1F = 3, and (3 << 6) | 0x29 gives 0xE9.
        const std::size_t count = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
        FT_ULong code = count == 0 ? lead : lead & (0x3Fu >> count);
        bool whole = i + count < text.size();
        for (std::size_t k = 1; whole && k <= count; ++k)
        {
            const auto next = static_cast<unsigned char>(text[i + k]);
            whole = (next & 0xC0u) == 0x80u;
            code = (code << 6) | (next & 0x3Fu);
        }
        codes.push_back(whole ? code : lead);
        // A broken sequence uses up only its lead byte, so the bytes after it are decoded afresh
        // and valid characters among them survive.
        i += whole ? count + 1 : 1;
    }
    return codes;
}

bool LoadGlyphs(FT_Face face, const std::string& text, std::vector<Glyph>& glyphs)
{
    for (const FT_ULong ch : Characters(text))
    {
        if (FT_Load_Char(face, ch, FT_LOAD_RENDER) != 0)
            return false;
        const FT_GlyphSlot g = face->glyph;
        // The next FT_Load_Char overwrites the slot, so metrics and pixels are copied out here.
        // The advance is in 1/64 pixel, hence the shift.
        Glyph glyph{g->bitmap_left,
                    g->bitmap_top,
                    static_cast<int>(g->bitmap.width),
                    static_cast<int>(g->bitmap.rows),
                    static_cast<int>(g->advance.x >> 6),
                    {}};
        // Source rows lie pitch bytes apart; copying width bytes of each packs them for the r *
        // width + c lookup in RenderText.
        for (int r = 0; r < glyph.rows; ++r)
            glyph.bitmap.insert(glyph.bitmap.end(), g->bitmap.buffer + r * g->bitmap.pitch,
                                g->bitmap.buffer + r * g->bitmap.pitch + glyph.width);
        glyphs.push_back(std::move(glyph));
    }
    return true;
}
} // namespace

TextMask RenderText(const std::string& fontFile, int pixelHeight, const std::string& text, int pad)
{
    TextMask mask;
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0)
        return mask;
    FT_Face face = nullptr;
    std::vector<Glyph> glyphs;
    const bool ok = FT_New_Face(library, fontFile.c_str(), 0, &face) == 0 &&
                    FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixelHeight)) == 0 &&
                    LoadGlyphs(face, text, glyphs);
    if (ok)
    {
        const int ascent = static_cast<int>(face->size->metrics.ascender >> 6);
        // The descender is negative below the baseline. The shift rounds it downwards, so -200
        // becomes -4 and the descent is 4 whole pixels.
        const int descent = static_cast<int>(-(face->size->metrics.descender >> 6));
        int width = 0;
        for (const Glyph& g : glyphs)
            width += g.advance;
        mask.width = width + 2 * pad;
        mask.height = ascent + descent + 2 * pad;
        mask.baseline = pad + ascent;
        mask.coverage.assign(static_cast<std::size_t>(mask.width) * mask.height, 0.0f);
        int penX = pad;
        for (const Glyph& g : glyphs)
        {
            for (int r = 0; r < g.rows; ++r)
                for (int c = 0; c < g.width; ++c)
                {
                    // The glyph's top counts upwards from the baseline: with baseline 20 and top
                    // 12, row 0 lands on y = 8.
                    const int x = penX + g.left + c, y = mask.baseline - g.top + r;
                    if (x < 0 || y < 0 || x >= mask.width || y >= mask.height)
                        continue;
                    float& dst = mask.coverage[static_cast<std::size_t>(y) * mask.width + x];
                    // Where neighbouring glyphs overlap, the stronger coverage wins, so the sum
                    // cannot exceed 1.
                    dst =
                        std::max(dst, g.bitmap[static_cast<std::size_t>(r) * g.width + c] / 255.0f);
                }
            penX += g.advance;
        }
    }
    if (face)
        FT_Done_Face(face);
    FT_Done_FreeType(library);
    return mask;
}
