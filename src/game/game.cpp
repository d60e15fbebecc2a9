#include "game/game.h"

#include "game/game_events.h"

#include "common/settings.h"

CGame game;
GameEvents gameEvents;

bool SidePlayedHere(int side)
{
    return side == RedSide ? settings.redIsLocal : settings.greenIsLocal;
}

bool ComputerPlaysSide(int side)
{
    return (side == RedSide || side == GreenSide) && !settings.networkGame &&
           settings.playedBy[side] != Person;
}

bool PersonPlaysSide(int side)
{
    return (side == RedSide || side == GreenSide) && SidePlayedHere(side) &&
           !ComputerPlaysSide(side);
}
