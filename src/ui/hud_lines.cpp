// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/hud_lines.h"

#include "ai/computer_player.h"
#include "common/match_state.h"
#include "common/net_status.h"
#include "common/replay_state.h"
#include "common/settings.h"
#include "ui/feedback.h"
#include "ui/hud.h"
#include "ui/hud_layout.h"

#include <string>
#include <string_view>

namespace
{
// The selected die's steps left and whether it may still turn; built in a
// kept string, so that a frame makes no allocation for it.
std::string_view MoveLine()
{
    const CMatch& match = matchSession->Match();
    const int side = match.SideToMove();
    const CMoveState& mover = match.Move();
    if (!netStatus->waiting.empty())
    {
        return ""; // nothing moves until the other player is back
    }
    if (mover.selected < 0)
    {
        // The turn line says when the computer is thinking.
        return matchSession->PersonPlays(side) ? "Click a die, or press Tab and Enter, to select it"
                                              : "";
    }
    // The piece selected is named, so that the one the arrows move is the
    // one the player meant.
    static std::string line;
    line.assign(CHud::PieceText(mover.selected)); // short: no allocation of its own
    line = TextFormat(_("%s selected - %s"), line, CHud::MovesLeftText(mover.movesLeft));
    if (mover.stepCount > 0 && mover.movesLeft > 0)
    {
        line += mover.segmentCount >= 2 ? _(", no turn left") : _(", may turn once");
    }
    return line;
}
// An offer that waits for its answer, in a kept string.
std::string_view OfferLine()
{
    if (!matchSession->HasPendingOffer())
    {
        return "";
    }
    static std::string line;
    const int side = matchSession->PendingOfferSide();
    const bool draw = matchSession->PendingOfferKind() == CommandKind::OfferDraw;
    // Appended in turn into the kept string: no allocation once it is long enough.
    if (matchSession->PendingOfferMadeHere())
    {
        line.assign("Waiting for ");
        line += settings.GetPlayerName(1 - side);
        line += "'s answer to your ";
        line += draw ? "draw offer" : "take back request";
    }
    else
    {
        line.assign(settings.GetPlayerName(side));
        line += draw ? " offers a draw" : " asks to take back a move";
        line += ": Y accepts, N declines";
    }
    return line;
}

// A side that had no legal move passed.
std::string_view PassLine()
{
    const int side = matchSession->PassedSide();
    if (side < 0)
    {
        return "";
    }
    static std::string line;
    line.assign(settings.GetPlayerName(side));
    line += " has no legal move and passes";
    return line;
}
} // namespace

const std::vector<std::string>& HudStatusLines()
{
    // Each line is assigned into the string that held the line before, so
    // an unchanged count of lines reuses both the vector and the strings.
    static std::vector<std::string> lines;
    size_t count = 0;
    const auto add = [&count](std::string_view text)
    {
        if (text.empty() || count == static_cast<size_t>(MaxStatusLines))
        {
            return;
        }
        if (count == lines.size())
        {
            lines.emplace_back();
        }
        lines[count++].assign(text);
    };
    if (replayState.active)
    {
        // A replay says where it is and how to go on; the buttons under
        // the lines do the same by a click.
        static std::string line;
        line.assign(ReplayProgressText());
        line += _(" - Left/Right step, Space plays, Enter plays on");
        add(line);
        add(feedback.notice);
    }
    else if (!matchSession->Match().IsOver())
    {
        // What the connection is doing comes first: a wait for a lost peer,
        // the colours settled, a fallback to this computer.
        add(netStatus->notice);
        add(OfferLine());
        add(PassLine());
        add(MoveLine());
        if (SuggestionPending())
        {
            add(_("Looking for a move to suggest..."));
        }
        else if (SuggestionShown(nullptr))
        {
            add(_("Suggested: the marked piece to the marked square"));
        }
        add(feedback.notice);
    }
    lines.resize(count);
    return lines;
}
