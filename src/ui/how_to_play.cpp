// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/how_to_play.h"

#include "common/error.h"
#include "ui/bitmap_font.h"
#include "ui/overlay_quad.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>

// Keeps the texts of the pages and prints them over the board, each on a dark band. DrawHowToPlay
// takes the page and its values from howToPlay, has MakeFonts fit the fonts to the window's
// height, and prints through PrintOnBand, which records where each text went. The recorded boxes
// stay in file-level state until the next draw or release, and the getters hand them out.
CHowToPlay howToPlay;

const char* const HowToBackLabel = "< Back";
const char* const HowToNextLabel = "Next >";
const char* const HowToCloseHint = "Esc: back to the menu";
const char* const HowToMenuLabel = "How to play";
const char* const HowToOffer = "New here? How to play: H";

namespace
{
// Every text of the pages. A line may hold %1 and %2 for the page's two
// values (a translation may put them in another order).
struct CPageText
{
    const char* title;
    // HowToLines stops at the first null. Slots a page leaves out are null as well, so a short
    // page needs no filling up.
    const char* lines[8];
};
// Indexed by page number, so the entries must keep the order of HowToPage. A missing entry would
// still compile, but its null title cannot be made into a string.
constexpr CPageText PageTexts[HowToPageCount] = {
    {"A die rolls over its edge",
     {"A die moves by tipping over one of its bottom edges onto the next square.",
      "Each step brings another face up: this die showed %1 on top before",
      "the step and shows %2 once it lands.",
      "The face that comes up is the count of the die's next move.", nullptr}},
    {"Two segments and one turn",
     {"Select a die: it must move exactly as many squares as its top face, here %1.",
      "It goes straight, and may turn once to the side: two straight segments.",
      "It never steps straight back, never leaves the board and never passes",
      "over a piece. This one went straight, then turned: step %2 of %1 rolls.", nullptr}},
    {"A capture on the last step",
     {"A die takes an opposing piece by landing on it with its last step.",
      "The taken piece sinks and leaves the board. A piece in the way before",
      "the last step blocks the move. Here the red die's %1 steps end on green's die.", nullptr}},
    {"Two ways to win",
     {"Each side has a key, the piece in the middle of its home row; it moves",
      "one square at a time. You win when you take the other side's key,",
      "or when your key reaches the square the other key started on.",
      "Here the red key steps onto green's starting square and wins.", nullptr}},
    {"The controls",
     {"Mouse: click a piece to select it, then click where it goes.",
      "Arrows: step the selected piece. Delete: take back the last step.",
      "Tab and Enter: choose a piece with the keyboard.  S: suggest a move.",
      "L: the move list.  Backspace: take back a whole move.  M: sound on or off.",
      "Insert: the chat box.  F1: look around with the mouse.  F2: the light keys.",
      "Esc: the menu.  The key left of 1: the console (type help).", nullptr}},
};

constexpr const char* FontFace = "Sans";
constexpr int32_t BaseHeight = 600;
constexpr int32_t TitleSize = 22;
constexpr int32_t LineSize = 15;

struct CFonts
{
    std::unique_ptr<CBitmapFont> title;
    std::unique_ptr<CBitmapFont> line;
    // The window height the fonts were last made for, set even when making them failed.
    int32_t height = 0;
};
CFonts fonts;
std::vector<CTextBox> textBoxes;
CTextBox backButton;
CTextBox nextButton;
CTextBox offerBox;

int32_t ClampPage(int32_t page)
{
    // Page -1 becomes 0 and page 7 becomes 4, so the table is never read outside its bounds.
    return std::clamp(page, 0, HowToPageCount - 1);
}

std::string WithValues(const char* format)
{
    std::string out;
    for (const char* c = format; *c != '\0'; ++c)
    {
        // Looking one character ahead stays inside the string: after a last '%' comes the
        // terminating zero, which matches neither digit. Other uses of '%' are copied unchanged.
        if (c[0] == '%' && (c[1] == '1' || c[1] == '2'))
        {
            out += std::to_string(howToPlay.values[c[1] - '1']);
            // Steps over the digit as well; otherwise "%1" with the value 3 would come out as
            // "31".
            ++c;
        }
        else
        {
            out += *c;
        }
    }
    return out;
}

void MakeFonts(int32_t height)
{
    // The title is tested too, so that after a failure the next draw tries again even at the same
    // height.
    if (fonts.height == height && fonts.title != nullptr)
    {
        return;
    }
    const float scale = std::max(1.0f, static_cast<float>(height) / BaseHeight);
    try
    {
        fonts.title = std::make_unique<CBitmapFont>(
            FontFace, static_cast<int32_t>(std::lround(TitleSize * scale)), 700, false, 255, 236,
            170);
        fonts.line = std::make_unique<CBitmapFont>(
            FontFace, static_cast<int32_t>(std::lround(LineSize * scale)), 400, false, 255, 255,
            255);
    }
    catch (const CERROR&)
    {
        // If the second font fails, the first is already new. Dropping both means they exist
        // together or not at all, which is why the draw functions test only one of them.
        fonts.title.reset();
        fonts.line.reset();
    }
    fonts.height = height;
}

// The text at (x, baseline) on a dark band, its box kept.
CTextBox PrintOnBand(const CBitmapFont& font, int32_t x, int32_t baseline, const std::string& text)
{
    constexpr uint8_t Band[4] = {0, 0, 0, 170};
    // y grows downwards, so the ascent is subtracted: baseline 100 with ascent 18 and descent 4
    // gives a box from 82 to 104. The band reaches 3 pixels further above and below, and the box
    // leaves that edge out.
    const CTextBox box{x, baseline - font.ascent, x + font.TextWidth(text),
                       baseline + font.descent};
    DrawFilledRect(box.left - 6, box.right + 6, box.top - 3, box.bottom + 3, Band);
    font.Print(x, baseline, text);
    textBoxes.push_back(box);
    return box;
}
} // namespace

std::string HowToTitle(int32_t page)
{
    return PageTexts[ClampPage(page)].title;
}

std::vector<std::string> HowToLines(int32_t page)
{
    std::vector<std::string> lines;
    for (const char* line : PageTexts[ClampPage(page)].lines)
    {
        if (line == nullptr)
        {
            break;
        }
        lines.push_back(WithValues(line));
    }
    return lines;
}

std::string HowToPageNumber(int32_t page)
{
    char text[48];
    // Pages count from 0 inside the program and from 1 for the player: page 0 reads "Page 1 of 5".
    std::snprintf(text, sizeof text, "Page %d of %d", ClampPage(page) + 1, HowToPageCount);
    return text;
}

void DrawHowToPlay(int32_t width, int32_t height)
{
    // Cleared before the fonts are tested, so a draw that prints nothing leaves no old text boxes
    // behind.
    textBoxes.clear();
    MakeFonts(height);
    if (fonts.title == nullptr)
    {
        return;
    }
    // The same scale as in MakeFonts, so margins and gaps grow with the letters: at height 900 the
    // margin is 36.
    const float scale = std::max(1.0f, static_cast<float>(height) / BaseHeight);
    const int32_t margin = static_cast<int32_t>(std::lround(24 * scale));
    const CBitmapFont& title = *fonts.title;
    const CBitmapFont& line = *fonts.line;
    const int32_t lineStep =
        line.ascent + line.descent + static_cast<int32_t>(std::lround(6 * scale));
    // The title and the lines at the top, over the sky; the buttons and the
    // page number at the bottom, below the board.
    int32_t baseline = margin + title.ascent;
    PrintOnBand(title, margin, baseline, HowToTitle(howToPlay.page));
    baseline += title.ascent + title.descent + static_cast<int32_t>(std::lround(10 * scale));
    for (const std::string& text : HowToLines(howToPlay.page))
    {
        PrintOnBand(line, margin, baseline, text);
        baseline += lineStep;
    }
    // The baseline shared by both buttons and the page number. Taking off the title font's descent
    // makes the buttons' text end one margin above the window's foot.
    const int32_t bottom = height - margin - title.descent;
    backButton = PrintOnBand(title, margin, bottom, HowToBackLabel);
    // Set back by its own measured width to end at the right margin: in a window 800 wide with
    // margin 24, a label 70 wide starts at 706 and ends at 776.
    nextButton = PrintOnBand(title, width - margin - title.TextWidth(HowToNextLabel), bottom,
                             HowToNextLabel);
    const std::string number = HowToPageNumber(howToPlay.page);
    PrintOnBand(line, (width - line.TextWidth(number)) / 2, bottom, number);
    const int32_t hintWidth = line.TextWidth(HowToCloseHint);
    PrintOnBand(line, (width - hintWidth) / 2, bottom - lineStep, HowToCloseHint);
}

void DrawHowToPlayOffer(int32_t width, int32_t height)
{
    MakeFonts(height);
    if (fonts.line == nullptr)
    {
        return;
    }
    const CBitmapFont& line = *fonts.line;
    const float scale = std::max(1.0f, static_cast<float>(height) / BaseHeight);
    const int32_t margin = static_cast<int32_t>(std::lround(12 * scale));
    // PrintOnBand adds every box to textBoxes, which is to hold the pages' texts only. The list is
    // put back afterwards, and the offer's box lives in offerBox alone.
    const std::vector<CTextBox> kept = textBoxes;
    offerBox = PrintOnBand(line, (width - line.TextWidth(HowToOffer)) / 2,
                           height - margin - line.descent, HowToOffer);
    textBoxes = kept;
}

CTextBox HowToOfferBox()
{
    return offerBox;
}

const std::vector<CTextBox>& HowToTextBoxes()
{
    // A reference to the live list: the next draw changes its contents, so copy it to keep them
    // longer.
    return textBoxes;
}

CTextBox HowToBackButton()
{
    return backButton;
}

CTextBox HowToNextButton()
{
    return nextButton;
}

void ReleaseHowToFonts()
{
    // Assigning an empty record destroys both fonts and sets the height to 0, so the next draw
    // makes them again.
    fonts = CFonts{};
    textBoxes.clear();
    backButton = CTextBox{};
    nextButton = CTextBox{};
    offerBox = CTextBox{};
}
