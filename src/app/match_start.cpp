// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/match_start.h"

#include "app/match_autosave.h"
#include "audio/sound_player.h"
#include "common/error.h"
#include "common/gl_window.h"
#include "common/log.h"
#include "common/match_state.h"
#include "common/net_status.h"
#include "common/replay_state.h"
#include "common/settings.h"
#include "common/translate.h"
#include "input/how_to_play_pages.h"
#include "input/press_queue.h"
#include "net/connection.h"
#include "platform/sys_memory.h"
#include "render/match_animation.h"
#include "render/scene.h"
#include "render/view_placement.h"
#include "ui/console.h"
#include "ui/feedback.h"
#include "ui/hud.h"
#include "ui/menu.h"

namespace
{
const char* const RemoteAvatarFile = "Assets/remote.tga";

// Nothing said or pressed in one game carries into the next.
void ForgetPressesAndNotices()
{
    ClearWaitingPresses();
    feedback.Clear();
    ForgetWaitingSounds();
}

// Who plays each side: the settings' choice at one computer, people on
// both sides of a network game (also after it falls back to one computer).
SidePlayer PlayerOf(int side)
{
    return settings.network.networkGame ? Person : settings.players.playedBy[side];
}

// The scene's models, with an empty chat box and the animation at rest on
// the new match. Throws the model loader's CERROR.
void OpenScene()
{
    ForgetPressesAndNotices();
    netStatus->chatLines.RemoveAll();
    if (chatBox != nullptr)
    {
        chatBox->ResetInput();
    }
    LoadSceneModels();
    matchAnimation->Reset();
}

// The sky box, then the HUD laid out for the window, and the in-game menu.
// Displays exist only with a window. What a start without a close left goes
// first: one of each at a time. Throws the image loader's CERROR.
void OpenDisplays()
{
    CreateEnvironmentBox();
    if (mainWindow != nullptr)
    {
        hud.reset();
        hud = std::make_unique<CHud>();
        hud->Layout();
    }
    if (menu != nullptr)
    {
        // The in-game menu has its own entries: its first is selected.
        menu->inGame = true;
        menu->Select(0);
    }
}

void CloseScene()
{
    if (menu != nullptr)
    {
        menu->inGame = false;
        menu->page = CMenu::MainPage;
        menu->Select(menu->FirstEntry());
    }
    ReleaseSceneModels(); // the models and the sky box are kept for the next game
    hud.reset();
    if (chatBox != nullptr && chatBox->state == Open)
    {
        chatBox->ToggleInstant();
    }
    matchAnimation->Reset();
    ForgetPressesAndNotices();
    SysReturnFreedMemory();
}
} // namespace

int ViewSideAtStart(int firstSide)
{
    const bool red = matchSession->PersonPlays(RedSide);
    const bool green = matchSession->PersonPlays(GreenSide);
    if (red != green)
    {
        return red ? RedSide : GreenSide;
    }
    return red ? firstSide : RedSide;
}

void StartGame()
{
    LogLine("Starting game");
    const int firstSide =
        IsSide(settings.players.firstPlayer) ? settings.players.firstPlayer : RedSide;
    matchSession->Begin(CMatch::Starting(firstSide), PlayerOf(RedSide), PlayerOf(GreenSide),
                        settings.players.redIsLocal, settings.players.greenIsLocal);
    BeginMatchRecord();
    OpenBegunMatch(firstSide);
}

void StartGameAfter(int firstSide, const std::vector<CRecordedMove>& moves)
{
    LogLine("Starting game");
    if (!matchSession->BeginAfter(firstSide, moves, PlayerOf(RedSide), PlayerOf(GreenSide),
                                  settings.players.redIsLocal, settings.players.greenIsLocal))
    {
        LogLine("The saved moves do not replay; a new match begins instead.");
        matchSession->Begin(CMatch::Starting(firstSide), PlayerOf(RedSide), PlayerOf(GreenSide),
                            settings.players.redIsLocal, settings.players.greenIsLocal);
        BeginMatchRecord();
    }
    // Two people at one computer: the view goes behind the side to move.
    OpenBegunMatch(matchSession->Match().SideToMove());
}

void OpenBegunMatch(int firstSide)
{
    // A game started while the "How to play" pages show (from the console,
    // or by the network) closes them first: their models go before the game's.
    CloseHowToPlay();
    if (settings.network.networkGame)
    {
        // Each instance keeps its camera behind the side it plays; the other
        // player's picture is the stand-in for a remote player. The console
        // stays as the player left it: the waiting screen, not the console,
        // showed the connection being set up.
        const int localSide = matchSession->PlayedHere(RedSide) ? RedSide : GreenSide;
        PlaceViewForSide(localSide);
        settings.players.avatarFiles[1 - localSide] = RemoteAvatarFile;
    }
    else
    {
        PlaceViewForSide(ViewSideAtStart(firstSide));
    }

    try
    {
        OpenScene();
        LoadPieceModels();
        OpenDisplays();
    }
    catch (const CERROR&)
    {
        // The loader has logged its reason: the console shows it.
        ToggleConsoleInstant();
        CloseGame();
        return;
    }
    screen->mode = Playing;
}

void CloseGame()
{
    LogLine("Closing game");
    if (settings.network.networkGame)
    {
        CloseConnection();
    }
    // The player's own name, picture and colour come back after a network
    // match, then whatever the settings dialog chose while it ran.
    settings.RestoreLocalIdentity();
    settings.ApplyKeptForNextGame();
    netStatus->notice.clear();
    ReleasePieceModels();
    *matchSession = CMatchSession{};
    EndReplay();
    CloseScene();
    RefreshResumeEntry();
}
