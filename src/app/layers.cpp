// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/layers.h"

#include "app/match_autosave.h"

#include "app/game_dialog.h"
#include "app/match_start.h"
#include "input/screen_actions.h"
#include "net/link_state.h"
#include "render/view_placement.h"

namespace
{
void OpenGameSettings(GameMode mode)
{
    OpenGameSettingsDialog(mode);
}
} // namespace

void ConnectLayers()
{
    // The other player's name starts the game; a network game that goes on
    // at this computer puts the view behind the side now to move.
    netHooks.startGame = StartGame;
    netHooks.placeViewForSide = PlaceViewForSide;
    screenHooks.startGame = StartGame;
    screenHooks.resumeGame = ResumeFromMenu;
    screenHooks.closeGame = CloseGame;
    screenHooks.openGameSettings = OpenGameSettings;
    screenHooks.gameSettingsChanged = RefreshGameSettingsDialog;
}
