// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/waiting_screen.h"

#include "common/gl_window.h"
#include "ui/overlay_quad.h"

#include <algorithm>

// Draws a centred message band with a button, laid out from the font's metrics and the current
// window size. No layout is stored: CancelButton works out its rectangle on each call. Draw builds
// the band and lines upwards from that rectangle, so both agree while the window keeps its size.
CWaitingScreen* waitingScreen = nullptr;

namespace
{
const char* const Face = "Arial Black";
constexpr int32_t FontSize = 18;
constexpr int32_t FontWeight = 400;
constexpr uint8_t TextColour[3] = {225, 250, 65};
constexpr uint8_t BandColour[4] = {10, 10, 30, 235};
constexpr uint8_t ButtonColour[4] = {60, 70, 110, 240};
constexpr int32_t Padding = 8;

int32_t WindowWidth()
{
    return mainWindow != nullptr ? mainWindow->width : 0;
}

int32_t WindowHeight()
{
    return mainWindow != nullptr ? mainWindow->height : 0;
}

void Fill(const HudRect& r, const uint8_t (&colour)[4])
{
    DrawFilledRect(r.left, r.right, r.top, r.bottom, colour);
}
} // namespace

CWaitingScreen::CWaitingScreen()
    : font(std::make_unique<CBitmapFont>(Face, FontSize, FontWeight, false, TextColour[0],
                                         TextColour[1], TextColour[2]))
{
}

HudRect CWaitingScreen::CancelButton() const
{
    const int32_t w = WindowWidth();
    const int32_t h = WindowHeight();
    const int32_t width = font->TextWidth(CancelText) + 4 * Padding;
    const int32_t height = font->ascent + font->descent + 2 * Padding;
    // The bottom edge sits a quarter of the window up: with h 600 and height 36, top is 414 and
    // bottom 450.
    const int32_t top = h - h / 4 - height;
    return {w / 2 - width / 2, w / 2 - width / 2 + width, top, top + height};
}

void CWaitingScreen::Draw(const std::vector<std::string>& lines) const
{
    const int32_t w = WindowWidth();
    const int32_t h = WindowHeight();
    const HudRect cancel = CancelButton();
    const int32_t step = font->ascent + font->descent + Padding;
    const int32_t count = static_cast<int32_t>(lines.size());
    // The lines start no higher than a tenth of the window down.
    const int32_t top = std::max(h / 10, cancel.top - step * (count + 1));
    // The band is filled first because it also covers the button's area.
    Fill({0, w, top - 2 * Padding, cancel.bottom + 2 * Padding}, BandColour);
    Fill(cancel, ButtonColour);
    int32_t baseline = top + font->ascent;
    for (const std::string& line : lines)
    {
        std::string shown = line;
        // Each pass leaves the text one char shorter: the first drops three for two dots, later
        // ones drop the dots and one more. At three chars it stops, even if still too wide.
        while (shown.size() > 3 && font->TextWidth(shown) > w - 4 * Padding)
        {
            shown.erase(shown.size() - 3);
            shown += "..";
        }
        font->Print(w / 2 - font->TextWidth(shown) / 2, baseline, shown);
        baseline += step;
    }
    font->Print(cancel.left + 2 * Padding, cancel.top + Padding + font->ascent, CancelText);
}
