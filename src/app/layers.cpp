// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/layers.h"

#include "app/game_dialog.h"
#include "audio/sound_player.h"
#include "common/gl_window.h"
#include "game/game_events.h"
#include "input/key_dispatch.h"
#include "input/press_queue.h"
#include "input/screen_actions.h"
#include "net/connection.h"
#include "platform/sys_memory.h"
#include "render/piece_feedback.h"
#include "render/scene.h"
#include "ui/console.h"
#include "ui/feedback.h"
#include "ui/hud.h"
#include "ui/menu.h"

namespace
{
// Nothing said or pressed in one game carries into the next.
void ForgetPressesAndNotices()
{
    ClearWaitingPresses();
    feedback.Clear();
    ForgetWaitingSounds();
}

// The match's end as the player here hears it: a loss when a person here
// played the losing side against the computer or the other player of a
// network game; a win otherwise (also between two people at one computer,
// and when the computer plays itself). It sounds as the winning piece lands.
void HearMatchEnd(int winner)
{
    const bool lost = PersonPlaysSide(1 - winner) && !PersonPlaysSide(winner);
    PlayMatchEnd(lost ? SoundEvent::Loss : SoundEvent::Win, PiecesAnimating());
}

void OpenScene()
{
    ForgetPressesAndNotices();
    // Each match starts with an empty chat box.
    game.chatLines.RemoveAll();
    if (chatBox != nullptr)
    {
        chatBox->ResetInput();
    }
    LoadSceneModels();
    PutSceneAtRest();
}

// The sky box, then the HUD laid out for the window, and the in-game menu.
// Displays exist only with a window. What a start without a close left goes
// first: one of each at a time.
void OpenDisplays()
{
    CreateEnvironmentBox();
    if (mainWindow != nullptr)
    {
        delete hud;
        hud = nullptr;
        hud = new CHud();
        hud->Layout();
    }
    if (menu != nullptr)
    {
        menu->inGame = true;
    }
}

void CloseScene()
{
    if (menu != nullptr)
    {
        menu->inGame = false;
    }
    ReleaseSceneModels(); // the models and the sky box are kept for the next game
    delete hud;
    hud = nullptr;
    if (chatBox != nullptr && chatBox->state == Open)
    {
        chatBox->ToggleInstant();
    }
    PutSceneAtRest();
    ForgetPressesAndNotices();
    SysReturnFreedMemory();
}

void OpenGameSettings(GameMode mode)
{
    OpenGameSettingsDialog(mode);
}
} // namespace

void ConnectLayers()
{
    gameEvents.stepTaken = SendPieceStep;
    gameEvents.stepUndone = SendUndo;
    gameEvents.viewPlaced = PlaceView;
    gameEvents.cameraPlaced = PlaceCamera;
    gameEvents.sceneOpening = OpenScene;
    gameEvents.sceneOpened = OpenDisplays;
    // The console switches at once when a network game starts, and when a
    // start fails, so that the log shows the loader's reason.
    gameEvents.networkGameStarting = ToggleConsoleInstant;
    gameEvents.loadFailed = ToggleConsoleInstant;
    gameEvents.matchDecided = HearMatchEnd;
    gameEvents.connectionClosing = CloseConnection;
    gameEvents.sceneClosed = CloseScene;
    openGameSettings = OpenGameSettings;
    gameSettingsChanged = RefreshGameSettingsDialog;
}
