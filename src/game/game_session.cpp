// SPDX-License-Identifier: GPL-3.0-or-later
// Starting and closing a game: the steps in their fixed order, and the
// catch that turns a loading failure into a return to the main menu with
// the log in view.
//
// Loading: the scene's models (after the camera), the pieces' models (inside
// CPlayer::Setup), then the displays, all inside the try block; closing a
// game releases them again. The scene and the displays belong to the layers
// above the rules, which do that work when the rules report it (GameEvents).

#include "common/error.h"
#include "common/log.h"
#include "common/settings.h"
#include "game/game.h"
#include "game/game_events.h"
#include "game/player.h"

namespace
{
const char* const RemoteAvatarFile = "Assets/remote.tga";

// Nothing of a game closed in the middle of a move or of a board turn may
// carry over into the next one: both sides start without selection or move,
// every piece at rest, and the board not turning (the scene's own motion is
// put at rest by sceneOpening).
void ClearMatchState()
{
    players[RedSide].ResetMoveState();
    players[GreenSide].ResetMoveState();
    game.boardTurning = false;
}
} // namespace

void CGame::StartGame()
{
    LogLine("Starting game");
    currentPlayer = settings.firstPlayer;
    for (int side = RedSide; side <= GreenSide; ++side)
    {
        playedBy[side] = settings.networkGame ? Person : settings.playedBy[side];
    }
    if (settings.networkGame)
    {
        // Each instance keeps its camera behind the side it plays; the other
        // player's picture is the stand-in for a remote player.
        const int localSide = LocalSide();
        SetCameraForSide(localSide);
        settings.avatarFiles[1 - localSide] = RemoteAvatarFile;
        Report(gameEvents.networkGameStarting);
    }
    else
    {
        SetCameraForSide(ViewSideAtStart(currentPlayer));
    }

    try
    {
        Report(gameEvents.sceneOpening);
        ClearMatchState();
        FillBoard();
        players[RedSide].Setup(RedSide);
        players[GreenSide].Setup(GreenSide);
        Report(gameEvents.sceneOpened);
    }
    catch (const CERROR&)
    {
        Report(gameEvents.loadFailed);
        CloseGame();
        return;
    }
    mode = Playing;
}

void CGame::CloseGame()
{
    LogLine("Closing game");
    if (settings.networkGame)
    {
        Report(gameEvents.connectionClosing);
    }
    // The player's own name, picture and colour come back after a network
    // match, then whatever the settings dialog chose while it ran.
    settings.RestoreLocalIdentity();
    settings.ApplyKeptForNextGame();
    netNotice.clear();
    winner = NoWinner;
    for (CPlayer& player : players)
    {
        player.ReleaseModels();
        for (CPiece& piece : player.pieces)
        {
            piece.captured = false;
        }
    }
    Report(gameEvents.sceneClosed);
}
