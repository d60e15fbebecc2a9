#include "game/game.h"

#include "app/settings.h"

CGame game;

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
