#include "game/game.h"

#include "game/game_events.h"

#include "common/settings.h"

CGame game;
GameEvents gameEvents;

bool SidePlayedHere(int side)
{
    return side == RedSide ? settings.redIsLocal : settings.greenIsLocal;
}
