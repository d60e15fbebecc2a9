// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/game.h"

#include "game/game_events.h"
#include "game/player.h"

#include <memory>

#include "common/settings.h"

// Holds the one match and its event hooks, and works out from the settings and the match who plays
// each side. PersonPlaysSide combines the other queries, and the board's turning and the starting
// view follow from it.
CGame game;
GameEvents gameEvents;

bool SidePlayedHere(int side)
{
    return side == RedSide ? settings.redIsLocal : settings.greenIsLocal;
}

int LocalSide()
{
    return settings.redIsLocal ? RedSide : GreenSide;
}

bool ComputerPlaysSide(int side)
{
    // The range check comes first because `side` indexes playedBy.
    return (side == RedSide || side == GreenSide) && !settings.networkGame &&
           game.playedBy[side] != Person;
}

bool PersonPlaysSide(int side)
{
    return (side == RedSide || side == GreenSide) && SidePlayedHere(side) &&
           !ComputerPlaysSide(side);
}

bool BoardTurnsBetweenTurns()
{
    return !settings.networkGame && PersonPlaysSide(RedSide) && PersonPlaysSide(GreenSide);
}

int ViewSideAtStart(int firstSide)
{
    const bool red = PersonPlaysSide(RedSide);
    const bool green = PersonPlaysSide(GreenSide);
    if (red != green)
    {
        return red ? RedSide : GreenSide;
    }
    return red ? firstSide : RedSide;
}

void ResetGameState()
{
    for (CPlayer& player : players)
    {
        player.ReleaseModels();
        // Rebuilt in place, so each player keeps its address in `players`.
        std::destroy_at(&player);
        std::construct_at(&player);
    }
    game = CGame();
}
