// Starting and closing a game: the steps in their fixed order, and the
// catch that turns a loading failure into a return to the main menu with
// the log in view.
//
// Loading belongs to the scene: the board, board-top and selector models
// (after the camera), the pieces' models (inside CPlayer::Setup), the
// environment box and the HUD (after the pieces). Each goes in at its place
// below, inside the try block, as those subsystems provide them; closing a
// game releases them again at the matching places.

#include "app/settings.h"
#include "common/error.h"
#include "game/game.h"
#include "game/player.h"
#include "net/connection.h"
#include "render/frame.h"
#include "ui/console.h"
#include "ui/log.h"
#include "ui/menu.h"

namespace
{
const char* const RemoteAvatarFile = "Assets/remote.tga";

// Nothing of a game closed in the middle of a move or of a board turn may
// carry over into the next one: both sides start without selection or move,
// every piece at rest, and the board at its resting angle for red's view.
void ClearMatchState()
{
    players[RedSide].ResetMoveState();
    players[GreenSide].ResetMoveState();
    game.boardTurning = false;
    turnAngle = 0.0f;
    restAngle = 0.0f;
    turnSign = 1.0f;
}

void ToggleConsoleInstant()
{
    if (console != nullptr)
    {
        console->ToggleInstant();
    }
}

void SetMenuInGame(bool inGame)
{
    if (menu != nullptr)
    {
        menu->inGame = inGame;
    }
}
} // namespace

void CGame::StartGame()
{
    LogLine("Starting game");
    currentPlayer = settings.firstPlayer;
    if (settings.networkGame)
    {
        // Each instance keeps its camera behind the side it plays; the other
        // player's picture is the stand-in for a remote player.
        const int localSide = settings.redIsLocal ? RedSide : GreenSide;
        SetCameraForSide(localSide);
        settings.avatarFiles[1 - localSide] = RemoteAvatarFile;
        ToggleConsoleInstant();
    }
    else
    {
        SetCameraForSide(currentPlayer);
    }

    try
    {
        // Slot: the board, board-top and selector models load here.
        ClearMatchState();
        FillBoard();
        players[RedSide].Setup(RedSide);
        players[GreenSide].Setup(GreenSide);
        // Slot: the environment box, then the HUD with its Layout, here.
        SetMenuInGame(true);
    }
    catch (const CERROR&)
    {
        // The loader has logged the reason; opening the console shows it.
        ToggleConsoleInstant();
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
        CloseConnection();
    }
    SetMenuInGame(false);
    winner = NoWinner;
    // Slot: the three scene models are released here.
    for (CPlayer& player : players)
    {
        player.ReleaseModels();
        for (CPiece& piece : player.pieces)
        {
            piece.captured = false;
        }
    }
    // Slot: the environment box, then the HUD, are destroyed here.
    if (chatBox != nullptr && chatBox->state == Open)
    {
        chatBox->ToggleInstant();
    }
    turnAngle = 0.0f;
    turnSign = 1.0f;
    restAngle = 0.0f;
}
