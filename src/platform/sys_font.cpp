// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/sys_font.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SYNTHESIS_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <array>
#include <cmath>
#include <strings.h>

struct SysFont
{
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    std::string family;
    SysFontMetrics metrics;
    bool embolden = false; // the matched font is lighter than the weight asked for
    bool oblique = false;  // italic was asked for and the matched font is upright
};

namespace
{
constexpr int BoldWeight = 700;
constexpr int SemiBoldWeight = 600;
constexpr int MaxSubstitutes = 4;

// Faces the program asks for that free systems rarely have, with installed
// faces of similar shape, heaviest-looking first. `cellPerEm` is the asked-for
// face's own cell height per em, so that a substitute is drawn at the em size
// the asked-for face would have had; 0 where the substitutes are metric
// twins of the face and their own ratio is right.
struct FaceSubstitute
{
    const char* face;
    double cellPerEm;
    int minimumWeight; // the asked-for face is heavy whatever weight is asked
    const char* generic;
    std::array<const char*, MaxSubstitutes> families;
};

const FaceSubstitute Substitutes[] = {
    {"Impact",
     2498.0 / 2048.0,
     BoldWeight,
     "sans-serif",
     {"Anton", "Nimbus Sans Narrow", "Liberation Sans Narrow", "DejaVu Sans Condensed"}},
    {"Courier",
     0.0,
     0,
     "monospace",
     {"Courier New", "Liberation Mono", "Nimbus Mono PS", "FreeMono"}},
    {"Courier New",
     0.0,
     0,
     "monospace",
     {"Liberation Mono", "Nimbus Mono PS", "FreeMono", nullptr}},
    {"Arial Black",
     2888.0 / 2048.0,
     BoldWeight,
     "sans-serif",
     {"Archivo Black", "DejaVu Sans", "Liberation Sans", "Nimbus Sans"}},
};

const FaceSubstitute* FindSubstitute(const char* face)
{
    for (const FaceSubstitute& entry : Substitutes)
    {
        if (strcasecmp(entry.face, face) == 0)
        {
            return &entry;
        }
    }
    return nullptr;
}

bool HasFamily(FcPattern* match, const char* family)
{
    FcChar8* name = nullptr;
    for (int i = 0; FcPatternGetString(match, FC_FAMILY, i, &name) == FcResultMatch; ++i)
    {
        if (strcasecmp(reinterpret_cast<const char*>(name), family) == 0)
        {
            return true;
        }
    }
    return false;
}

// Symbol fonts that a fallback may land on lack the letters; text fonts have
// every printable ASCII character.
bool CoversText(FcPattern* match)
{
    FcCharSet* charset = nullptr;
    if (FcPatternGetCharSet(match, FC_CHARSET, 0, &charset) != FcResultMatch)
    {
        return false;
    }
    for (FcChar32 code = '!'; code <= '~'; ++code)
    {
        if (!FcCharSetHasChar(charset, code))
        {
            return false;
        }
    }
    return true;
}

// The installed outline font closest to `family` at the weight and slant;
// with `exactFamily`, only a font of that family itself. The caller destroys
// the result.
FcPattern* MatchFamily(const char* family, int weight, bool italic, bool exactFamily)
{
    FcPattern* pattern = FcPatternCreate();
    if (pattern == nullptr)
    {
        return nullptr;
    }
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
    FcPatternAddInteger(pattern, FC_WEIGHT, FcWeightFromOpenType(weight));
    FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcPatternAddBool(pattern, FC_OUTLINE, FcTrue);
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    if (match != nullptr && ((exactFamily && !HasFamily(match, family)) || !CoversText(match)))
    {
        FcPatternDestroy(match);
        return nullptr;
    }
    return match;
}

FcPattern* MatchRequest(const SysFontRequest& request, const FaceSubstitute* substitute)
{
    if (FcPattern* match = MatchFamily(request.face, request.weight, request.italic, true))
    {
        return match;
    }
    if (substitute == nullptr)
    {
        return MatchFamily(request.face, request.weight, request.italic, false);
    }
    const int weight = std::max(request.weight, substitute->minimumWeight);
    for (const char* family : substitute->families)
    {
        if (family == nullptr)
        {
            break;
        }
        if (FcPattern* match = MatchFamily(family, weight, request.italic, true))
        {
            return match;
        }
    }
    return MatchFamily(substitute->generic, weight, request.italic, false);
}

int32_t RoundToPixels(double value)
{
    return static_cast<int32_t>(std::lround(value));
}

int32_t PixelsFrom26Dot6(FT_Pos value)
{
    return static_cast<int32_t>((value + 32) >> 6);
}

FT_Error LoadGlyph(SysFont* font, uint32_t code)
{
    const FT_UInt index = FT_Get_Char_Index(font->face, code);
    const FT_Error error = FT_Load_Glyph(font->face, index, FT_LOAD_DEFAULT | FT_LOAD_TARGET_MONO);
    if (error != 0)
    {
        return error;
    }
    if (font->oblique)
    {
        FT_GlyphSlot_Oblique(font->face->glyph);
    }
    if (font->embolden)
    {
        FT_GlyphSlot_Embolden(font->face->glyph);
    }
    return 0;
}

// Sizes the face so that its cell (ascent + descent) is `size` pixels, or the
// em the asked-for face would have had, and reads the metrics there.
bool SizeFace(SysFont* font, int32_t size, double cellPerEm)
{
    FT_Face face = font->face;
    const double unitsPerEm = face->units_per_EM > 0 ? face->units_per_EM : 2048.0;
    double ascentUnits = face->ascender;
    double descentUnits = -static_cast<double>(face->descender);
    double averageUnits = 0.0;
    const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    if (os2 != nullptr && os2->version != 0xFFFF && os2->usWinAscent + os2->usWinDescent > 0)
    {
        ascentUnits = os2->usWinAscent;
        descentUnits = os2->usWinDescent;
        averageUnits = os2->xAvgCharWidth;
    }
    if (ascentUnits + descentUnits <= 0.0)
    {
        ascentUnits = 0.8 * unitsPerEm;
        descentUnits = 0.2 * unitsPerEm;
    }
    const double ratio = cellPerEm > 0.0 ? cellPerEm : (ascentUnits + descentUnits) / unitsPerEm;
    // A negative size asks for the em height itself.
    const double pixelsPerEm = size > 0 ? size / ratio : -static_cast<double>(size);
    if (FT_Set_Char_Size(face, 0, static_cast<FT_F26Dot6>(std::lround(pixelsPerEm * 64.0)), 72,
                         72) != 0)
    {
        return false;
    }
    const double scale = pixelsPerEm / unitsPerEm;
    SysFontMetrics& metrics = font->metrics;
    metrics.ascent = RoundToPixels(ascentUnits * scale);
    metrics.descent = RoundToPixels(descentUnits * scale);
    metrics.height = metrics.ascent + metrics.descent;
    metrics.averageCharWidth = RoundToPixels(averageUnits * scale);
    // A fixed-pitch font's average is its one advance, exactly as its glyphs
    // move the pen, so that text laid out by the average lines up.
    if ((FT_IS_FIXED_WIDTH(face) || metrics.averageCharWidth <= 0) && LoadGlyph(font, 'x') == 0)
    {
        metrics.averageCharWidth = PixelsFrom26Dot6(face->glyph->advance.x);
    }
    return metrics.averageCharWidth > 0;
}

bool OpenMatch(SysFont* font, FcPattern* match, const SysFontRequest& request, double cellPerEm)
{
    FcChar8* file = nullptr;
    int index = 0;
    int weight = FC_WEIGHT_REGULAR;
    int slant = FC_SLANT_ROMAN;
    FcChar8* family = nullptr;
    if (FcPatternGetString(match, FC_FILE, 0, &file) != FcResultMatch)
    {
        return false;
    }
    FcPatternGetInteger(match, FC_INDEX, 0, &index);
    FcPatternGetInteger(match, FC_WEIGHT, 0, &weight);
    FcPatternGetInteger(match, FC_SLANT, 0, &slant);
    if (FcPatternGetString(match, FC_FAMILY, 0, &family) == FcResultMatch)
    {
        font->family = reinterpret_cast<const char*>(family);
    }
    if (FT_New_Face(font->library, reinterpret_cast<const char*>(file), index, &font->face) != 0)
    {
        font->face = nullptr;
        return false;
    }
    font->embolden = request.weight >= SemiBoldWeight && weight < FC_WEIGHT_DEMIBOLD;
    font->oblique = request.italic && slant == FC_SLANT_ROMAN;
    return SizeFace(font, request.size, cellPerEm);
}

// Copies FreeType's bitmap (top row first, signed pitch, 1 or 8 bits per
// pixel) into glBitmap's layout.
void CopyBitmap(const FT_Bitmap& source, SysGlyph* glyph)
{
    const int32_t width = static_cast<int32_t>(source.width);
    const int32_t rows = static_cast<int32_t>(source.rows);
    const int32_t rowBytes = (width + 7) / 8;
    glyph->width = width;
    glyph->height = rows;
    glyph->bits.assign(static_cast<size_t>(rowBytes) * rows, 0);
    for (int32_t row = 0; row < rows; ++row)
    {
        const uint8_t* in = source.buffer + static_cast<ptrdiff_t>(row) * source.pitch;
        if (source.pitch < 0)
        {
            in = source.buffer + static_cast<ptrdiff_t>(rows - 1 - row) * -source.pitch;
        }
        uint8_t* out = glyph->bits.data() + static_cast<size_t>(rows - 1 - row) * rowBytes;
        for (int32_t x = 0; x < width; ++x)
        {
            const bool set = source.pixel_mode == FT_PIXEL_MODE_MONO
                                 ? (in[x / 8] & (0x80 >> (x % 8))) != 0
                                 : in[x] >= 128;
            if (set)
            {
                out[x / 8] |= static_cast<uint8_t>(0x80 >> (x % 8));
            }
        }
    }
}
} // namespace

SysFontHandle SysCreateFont(const SysFontRequest& request)
{
    if (request.face == nullptr || request.size == 0 || !FcInit())
    {
        return nullptr;
    }
    const FaceSubstitute* substitute = FindSubstitute(request.face);
    FcPattern* match = MatchRequest(request, substitute);
    if (match == nullptr)
    {
        return nullptr;
    }
    auto* font = new SysFont();
    bool opened = FT_Init_FreeType(&font->library) == 0;
    if (!opened)
    {
        font->library = nullptr;
    }
    else
    {
        // A face that is present keeps its own metrics; a substitute takes
        // the em size of the face it stands in for.
        const bool isSubstitute = !HasFamily(match, request.face);
        const double cellPerEm =
            isSubstitute && substitute != nullptr ? substitute->cellPerEm : 0.0;
        opened = OpenMatch(font, match, request, cellPerEm);
    }
    FcPatternDestroy(match);
    if (!opened)
    {
        SysDeleteFont(font);
        return nullptr;
    }
    return font;
}

void SysDeleteFont(SysFontHandle font)
{
    if (font == nullptr)
    {
        return;
    }
    if (font->face != nullptr)
    {
        FT_Done_Face(font->face);
    }
    if (font->library != nullptr)
    {
        FT_Done_FreeType(font->library);
    }
    delete font;
}

std::string SysFontFamily(SysFontHandle font)
{
    return font != nullptr ? font->family : std::string();
}

SysFontMetrics SysGetFontMetrics(SysFontHandle font)
{
    return font != nullptr ? font->metrics : SysFontMetrics{};
}

bool SysRenderGlyph(SysFontHandle font, uint32_t code, SysGlyph* glyph)
{
    if (font == nullptr || glyph == nullptr || LoadGlyph(font, code) != 0)
    {
        return false;
    }
    FT_GlyphSlot slot = font->face->glyph;
    if (slot->format != FT_GLYPH_FORMAT_BITMAP && FT_Render_Glyph(slot, FT_RENDER_MODE_MONO) != 0)
    {
        return false;
    }
    if (slot->bitmap.pixel_mode != FT_PIXEL_MODE_MONO &&
        slot->bitmap.pixel_mode != FT_PIXEL_MODE_GRAY)
    {
        return false;
    }
    CopyBitmap(slot->bitmap, glyph);
    glyph->left = slot->bitmap_left;
    glyph->top = slot->bitmap_top;
    glyph->advance = PixelsFrom26Dot6(slot->advance.x);
    return true;
}
