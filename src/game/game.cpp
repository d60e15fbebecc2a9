#include "game/game.h"

#include "game/game_events.h"
#include "game/player.h"

#include <memory>

#include "common/settings.h"

CGame game;
GameEvents gameEvents;

bool SidePlayedHere(int side)
{
    return side == RedSide ? settings.redIsLocal : settings.greenIsLocal;
}

void ResetGameState()
{
    for (CPlayer& player : players)
    {
        player.ReleaseModels();
        std::destroy_at(&player);
        std::construct_at(&player);
    }
    game = CGame();
}
