// SPDX-License-Identifier: GPL-3.0-or-later
// CBitmapFont: a system font rasterised once into consecutive GL display
// lists, one glBitmap per character it covers (ASCII 32..127, Latin-1
// 160..255 and the few punctuation marks of CBitmapFont::ExtraGlyphs: every
// letter the catalogues' languages use), with its text colour and the
// metrics that layout needs. Text is UTF-8, decoded as it is drawn.
// Created while the window's GL context is current; owns its lists and
// deletes them itself.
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
    static constexpr int32_t AsciiCount = 96;   // characters 32..127
    static constexpr int32_t LatinFirst = 160;  // Latin-1's letters and signs
    static constexpr int32_t LatinCount = 96;   // characters 160..255
    static constexpr uint32_t ExtraGlyphs[] = {
        0x0152, 0x0153,                         // Œ œ
        0x2013, 0x2014,                         // en and em dash
        0x2018, 0x2019, 0x201A, 0x201C, 0x201D, 0x201E, // quotation marks
        0x2026,                                 // ellipsis
        0x202F,                                 // narrow no-break space
        0x20AC,                                 // euro sign
    };
    static constexpr int32_t GlyphCount =
        AsciiCount + LatinCount + static_cast<int32_t>(sizeof(ExtraGlyphs) / sizeof(uint32_t));
    // Drawn for every character that has no list of its own, and for a
    // byte that is not UTF-8.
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
    // the baseline. One list call per string; a character the font does not
    // cover draws the substitute glyph.
    void Print(int32_t x, int32_t y, const char* text) const;
    void Print(int32_t x, int32_t y, const std::string& text) const;

    // How far `text` moves the raster position: its drawn width in pixels.
    int32_t TextWidth(const std::string& text) const;

    // The list, counted from listBase, that draws the character `code`.
    static uint16_t GlyphIndex(uint32_t code);
    // What NextCharacter reads for a byte that starts no character.
    static constexpr uint32_t NoCharacter = 0xFFFD;
    // The character of `text` at byte `*at`, moving `*at` past it; a byte
    // that does not start a well-formed UTF-8 character is NoCharacter
    // (drawn as the substitute), unless it is ASCII.
    static uint32_t NextCharacter(const std::string& text, size_t* at);
    static uint32_t NextCharacter(const char* text, size_t length, size_t* at);
    // The characters of `text`, as NextCharacter reads them.
    static size_t CharacterCount(const std::string& text);
    // How far the character `code` moves the raster position.
    int32_t Advance(uint32_t code) const { return advances[GlyphIndex(code)]; }

  protected:
    // A font without lists (listBase 0, zero metrics): Print sets colour and
    // raster position and draws nothing.
    CBitmapFont(uint8_t red, uint8_t green, uint8_t blue) : colour{red, green, blue} {}

    // Calls the glyph lists of the characters of `length` bytes of UTF-8
    // at the current raster position in one call a chunk; the list base
    // must be `listBase`.
    void CallGlyphs(const char* text, size_t length) const;

  private:
    void DeleteLists();
};

// The frame-rate font ("Impact", 20, red): made after start-up and owned by
// the program's objects (app/program.h); this name does not own it. Stays
// null when it could not be made.
extern CBitmapFont* fpsFont;
