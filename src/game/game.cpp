#include "game/game.h"

#include "app/settings.h"

CGame game;

bool SidePlayedHere(int side)
{
    return side == RedSide ? settings.redIsLocal : settings.greenIsLocal;
}
