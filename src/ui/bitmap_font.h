// SPDX-License-Identifier: GPL-3.0-or-later
// CBitmapFont: a system font rasterised once into 96 consecutive GL display
// lists, one glBitmap per character 32..127, with its text colour and the
// metrics that layout needs. Created while the window's GL context is
// current; owns its lists and deletes them itself.
#pragma once

#include <GL/gl.h>

#include <cstdint>
#include <string>

namespace ErrorCode
{
constexpr int32_t CreateFont = 1;
constexpr int32_t GenerateLists = 2;
constexpr int32_t FontBitmaps = 3;
} // namespace ErrorCode

class CBitmapFont
{
  public:
    static constexpr int32_t FirstGlyph = 32;
    static constexpr int32_t GlyphCount = 96; // characters 32..127
    // Drawn for every byte that has no list of its own.
    static constexpr unsigned char SubstituteGlyph = '?';

    GLuint listBase = 0; // list of character 32; 0 when none
    uint8_t colour[3] = {};
    int32_t lineHeight = 0; // cell height in pixels
    int32_t averageCharWidth = 0;
    int32_t ascent = 0;
    int32_t descent = 0;
    // How far each glyph's list moves the raster position, in pixels: text
    // can be laid out without reading the raster position back.
    int32_t advances[GlyphCount] = {};

    // Stores the colour, then Create; throws what Create throws. `size` is
    // the cell height in pixels, `weight` 400 normal to 700 bold. The glyphs
    // carry no underline or strike-out: no text of the program asks for them.
    // The fonts come from the font service, which needs no window's device.
    CBitmapFont(const char* face, int32_t size, int32_t weight, bool italic, uint8_t red,
                uint8_t green, uint8_t blue);
    ~CBitmapFont();
    CBitmapFont(const CBitmapFont&) = delete;
    CBitmapFont& operator=(const CBitmapFont&) = delete;

    // Builds the glyph lists and reads the metrics; a font made again on the
    // same object replaces its lists. Throws CERROR 1 "Could not create
    // font.", 2 "Could not generate display lists." or 3 "Could not create
    // font bitmaps."; on failure the object keeps what it had.
    void Create(const char* face, int32_t size, int32_t weight, bool italic);

    // Draws `text` in `colour` with the first character's origin at raster
    // position (x, y): in the overlay, window pixels from the top-left with y
    // the baseline. One list call per string; a byte outside 32..127 draws
    // the substitute glyph.
    void Print(int32_t x, int32_t y, const char* text) const;
    void Print(int32_t x, int32_t y, const std::string& text) const;

    // How far `text` moves the raster position: its drawn width in pixels.
    int32_t TextWidth(const std::string& text) const;

    // The character code whose list draws `byte`.
    static unsigned char GlyphCode(unsigned char byte)
    {
        return byte >= FirstGlyph && byte < FirstGlyph + GlyphCount ? byte : SubstituteGlyph;
    }

  protected:
    // A font without lists (listBase 0, zero metrics): Print sets colour and
    // raster position and draws nothing.
    CBitmapFont(uint8_t red, uint8_t green, uint8_t blue) : colour{red, green, blue} {}

    // Calls the glyph lists of `length` bytes at the current raster position
    // in one call a chunk; the list base must be `listBase` - FirstGlyph.
    void CallGlyphs(const char* text, size_t length) const;

  private:
    void DeleteLists();
};

// The frame-rate font ("Impact", 20, red): made after start-up and owned by
// the program's objects (app/program.h); this name does not own it. Stays
// null when it could not be made.
extern CBitmapFont* fpsFont;
