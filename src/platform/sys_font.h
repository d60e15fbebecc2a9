// SPDX-License-Identifier: GPL-3.0-or-later
// System fonts rasterised into 1-bit glyph bitmaps, on fontconfig and
// FreeType. A face name, cell height, weight and slant are matched to the
// closest installed font; faces the system lacks ("Impact", "Courier",
// "Arial Black") fall back to installed faces of similar shape and metrics.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct SysFontRequest
{
    const char* face = "";
    // Cell height in pixels (ascent + descent), as a positive font height
    // asks of the window system's font creation; a negative value asks for
    // the em height; 0 asks for nothing.
    int32_t size = 0;
    int32_t weight = 400; // 400 normal, 600 semi-bold, 700 bold
    bool italic = false;
};

struct SysFontMetrics
{
    int32_t height = 0; // cell height: ascent + descent
    int32_t ascent = 0;
    int32_t descent = 0;
    int32_t averageCharWidth = 0;
};

// One glyph ready for glBitmap: rows bottom row first, each row padded to
// whole bytes, most significant bit leftmost (glBitmap's xorig is -left,
// its yorig height - top).
struct SysGlyph
{
    int32_t width = 0;
    int32_t height = 0;
    int32_t left = 0;    // pixels from the pen position to the bitmap's left column
    int32_t top = 0;     // pixels from the baseline up to the bitmap's top row
    int32_t advance = 0; // whole pixels the pen moves right
    std::vector<uint8_t> bits;
};

struct SysFont;
using SysFontHandle = SysFont*;

// Matches and opens a font; null when no installed font can be opened at
// that size.
SysFontHandle SysCreateFont(const SysFontRequest& request);
void SysDeleteFont(SysFontHandle font);

// The family of the font that was matched, for the log and the tests.
std::string SysFontFamily(SysFontHandle font);

SysFontMetrics SysGetFontMetrics(SysFontHandle font);

// Renders the glyph of one character code; false when the rasteriser fails.
// A character the font lacks renders as the font's missing-glyph shape.
bool SysRenderGlyph(SysFontHandle font, uint32_t code, SysGlyph* glyph);
