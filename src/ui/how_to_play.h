// SPDX-License-Identifier: GPL-3.0-or-later
// "How to play": a few pages over the board, each a small position drawn
// with the game's own models and a few lines of text, paged with Left and
// Right or the "< Back" and "Next >" buttons; Esc closes them. This file
// holds which page shows, every text the pages say (one table, so that a
// translation pass finds them all) and the drawing of the text; the
// positions and the keys are in input/how_to_play_pages.h.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class CBitmapFont;

// The pages, in their order.
enum class HowToPage : int32_t
{
    DieRoll = 0, // a die rolls over its edge: the face that comes up
    TwoSegments, // a move in two segments with one turn
    Capture,     // a capture on the last step
    Winning,     // the two ways to win
    Controls,    // the keys and the mouse
};
constexpr int32_t HowToPageCount = 5;

struct CHowToPlay
{
    bool open = false;
    int32_t page = 0;
    // The numbers a page's text shows (faces, steps), set with its position.
    int32_t values[2] = {};
};

extern CHowToPlay howToPlay;

// The page's title and its lines, with the page's values put in.
std::string HowToTitle(int32_t page);
std::vector<std::string> HowToLines(int32_t page);
// "Page 2 of 5"
std::string HowToPageNumber(int32_t page);
extern const char* const HowToBackLabel; // "< Back"
extern const char* const HowToNextLabel; // "Next >"
extern const char* const HowToCloseHint; // "Esc: back to the menu"
extern const char* const HowToMenuLabel; // the main menu's row
extern const char* const HowToOffer;     // "New here? How to play: H"

// A text's box in window pixels, as drawn last.
struct CTextBox
{
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
};

// The pages' text over the board in a window of `width` x `height`, in
// the overlay (window pixels, y down). The fonts are made at the first draw
// and again when the window's height changes their size.
void DrawHowToPlay(int32_t width, int32_t height);
// The boxes of every text drawn by the last DrawHowToPlay, and of the two
// buttons (empty before the first draw).
const std::vector<CTextBox>& HowToTextBoxes();
CTextBox HowToBackButton();
CTextBox HowToNextButton();
// The main menu's line that offers the pages, at the window's foot; its box.
void DrawHowToPlayOffer(int32_t width, int32_t height);
CTextBox HowToOfferBox();
// The fonts go (before the GL context does, and at a program reset).
void ReleaseHowToFonts();
