// SPDX-License-Identifier: GPL-3.0-or-later
// The HUD's move list beside the board and a replay's buttons under it.
#include "ui/hud.h"

#include "common/match_state.h"
#include "common/replay_state.h"
#include "common/translate.h"
#include "ui/overlay_quad.h"

#include <algorithm>
#include <string>

// Draws the list of moves and the row of replay buttons, and makes the text for both. DrawMoveList
// asks MoveListFirst which part of the list to show, then prints each move through MoveListLine.
// DrawReplayButtons takes its captions from ReplayButtonText, which reads the replay state on
// every call, so a change of pace or a pause shows at the next draw. The flag here also picks the
// in-game menu's show or hide label; DrawMoveList itself does not test it.
bool moveListShown = false;

namespace
{
constexpr int32_t Padding = CHud::ListPadding;
constexpr uint8_t PanelColour[4] = {0, 0, 0, 150};
// The latest move's line stands out on this band.
constexpr uint8_t LatestColour[4] = {190, 90, 20, 255};
constexpr uint8_t ButtonColour[4] = {60, 70, 110, 230};

// Paces are shown as "Pace 0.5 s", "Pace 2 s".
std::string PaceText(float seconds)
{
    // Rounded to whole tenths, so that no float digits reach the text: 0.5 gives 5 and "0.5", 2.0
    // gives 20 and plain "2".
    const int tenths = static_cast<int>(seconds * 10.0f + 0.5f);
    std::string text = std::to_string(tenths / 10);
    if (tenths % 10 != 0)
    {
        text += '.';
        text += std::to_string(tenths % 10);
    }
    return TextFormat(_("Pace %s s"), text);
}
} // namespace

std::string CHud::ReplayButtonText(int32_t button)
{
    switch (button)
    {
    case ReplayBackButton:
        return _("< Back");
    case ReplayPlayButton:
        return replayState.playing ? _("Pause") : _("Play");
    case ReplayForwardButton:
        return _("Forward >");
    case ReplayPaceButton:
        // The clamp keeps a pace out of range from reading past the table.
        return PaceText(ReplayPaces[std::clamp(replayState.pace, 0, ReplayPaceCount - 1)]);
    case ReplayPlayOnButton:
        return _("Play on");
    case ReplayPeopleButton:
        return _("Two people");
    default:
        return std::string();
    }
}

std::string CHud::MoveListLine(int32_t number, int side, const CRecordedMove& move)
{
    std::string line = std::to_string(number);
    line += ". ";
    line += FormatRecordedMove(move, side);
    return line;
}

int32_t CHud::MoveListFirst(int32_t count, int32_t latest, int32_t visible)
{
    if (visible <= 0 || count <= visible)
    {
        return 0;
    }
    // Keeps one move after the latest in view where there is one. With 30 moves, 10 visible and
    // latest 12, the first is 14 - 10 = 4, so 4 to 13 show; with latest 29 the clamp's bound of 20
    // holds.
    const int32_t wanted = std::min(latest + 2, count) - visible;
    return std::clamp(wanted, 0, count - visible);
}

// A panel in the layout's place for it: the title, then as many lines as
// fit, the latest on its band.
void CHud::DrawMoveList() const
{
    const HudRect& area = layout.moveListArea;
    if (listFont == nullptr || area.right <= area.left)
    {
        return;
    }
    DrawFilledRect(area.left, area.right, area.top, area.bottom, PanelColour);
    const CBitmapFont& font = *listFont;
    const int32_t line = font.ascent + font.descent + 2;
    int32_t baseline = area.top + Padding + font.ascent;
    font.Print(area.left + Padding, baseline, MoveListTitle);
    const std::vector<CRecordedMove>& moves = ListedMoves();
    const int32_t count = static_cast<int32_t>(moves.size());
    // Measured from under the title. In a low area this can be zero or less, and then the loop
    // prints nothing.
    const int32_t visible = (area.bottom - Padding - (baseline + font.descent)) / line;
    const int32_t latest = LatestListedMove();
    const int32_t first = MoveListFirst(count, latest, visible);
    for (int32_t i = first; i < count && i < first + visible; ++i)
    {
        baseline += line;
        const std::string text =
            MoveListLine(i + 1, ListedSideOf(i), moves[static_cast<size_t>(i)]);
        if (i == latest)
        {
            // Drawn before the text, which would otherwise be covered; it is exactly one line
            // high.
            DrawFilledRect(area.left + Padding / 2, area.right - Padding / 2,
                           baseline - font.ascent - 1, baseline + font.descent + 1, LatestColour);
        }
        // The font was made for the longest line the place must hold.
        font.Print(area.left + Padding, baseline, text);
    }
}

void CHud::DrawReplayButtons() const
{
    for (int32_t i = 0; i < ReplayButtonCount; ++i)
    {
        const HudRect& button = layout.replayButtons[i];
        DrawFilledRect(button.left, button.right, button.top, button.bottom, ButtonColour);
        const std::string text = ReplayButtonText(i);
        const int32_t width = button.right - button.left - 2 * Padding;
        const CBitmapFont& font = FittingFont(*smallFont, text, width);
        // Capped so that a text still too wide starts at the left padding, not left of the button.
        const int32_t textWidth = std::min(font.TextWidth(text), width);
        const int32_t baseline =
            (button.top + button.bottom + font.ascent - font.descent) / 2;
        font.Print((button.left + button.right - textWidth) / 2, baseline, text);
    }
}
