#include "ui/hud_lines.h"

#include "ai/computer_player.h"
#include "game/game.h"
#include "game/player.h"
#include "ui/feedback.h"
#include "ui/hud.h"
#include "ui/hud_layout.h"

namespace
{
const char* const ThinkingText = "thinking...";

// The selected die's steps left and whether it may still turn.
std::string MoveLine()
{
    if (game.currentPlayer != RedSide && game.currentPlayer != GreenSide)
    {
        return std::string();
    }
    const CPlayer& mover = players[game.currentPlayer];
    if (mover.selected == nullptr)
    {
        if (ComputerThinking(game.currentPlayer))
        {
            return ThinkingText;
        }
        return PersonPlaysSide(game.currentPlayer) ? "Click a die to select it" : std::string();
    }
    std::string line = CHud::MovesLeftText(mover.movesLeft);
    if (mover.stepCount > 0 && mover.movesLeft > 0)
    {
        line += mover.segmentCount >= 2 ? ", no turn left" : ", may turn once";
    }
    return line;
}
} // namespace

std::vector<std::string> HudStatusLines()
{
    std::vector<std::string> lines;
    if (game.winner != NoWinner)
    {
        return lines;
    }
    // What the connection is doing comes first: a wait for a lost peer, the
    // colours settled, a fallback to this computer.
    if (!game.netNotice.empty())
    {
        lines.push_back(game.netNotice);
    }
    const std::string move = MoveLine();
    if (!move.empty())
    {
        lines.push_back(move);
    }
    if (!feedback.notice.empty())
    {
        lines.push_back(feedback.notice);
    }
    if (lines.size() > static_cast<size_t>(MaxStatusLines))
    {
        lines.resize(MaxStatusLines);
    }
    return lines;
}
