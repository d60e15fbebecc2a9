// Starting and closing a game: the steps in their fixed order, and the
// catch that turns a loading failure into a return to the main menu with
// the log in view.
//
// Loading: the board, board-top and selector models (after the camera), the
// pieces' models (inside CPlayer::Setup), the environment box and the HUD
// (after the pieces), all inside the try block; closing a game releases them
// again at the matching places.

#include "app/gl_window.h"
#include "app/settings.h"
#include "common/error.h"
#include "game/game.h"
#include "game/player.h"
#include "net/connection.h"
#include "render/environment_box.h"
#include "render/frame.h"
#include "render/piece_draw.h"
#include "render/placed_model.h"
#include "ui/console.h"
#include "ui/hud.h"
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
    rollAngle = 0.0f;
}

// The board and board top at the origin, then the selector (whose position
// is never used). A model left loaded by a start without a close is
// released first, since a model is loaded only when empty.
void LoadSceneModels()
{
    boardModel.model.Clear();
    boardModel.model.Load(BoardModelFile);
    boardModel.position = {0.0f, 0.0f, 0.0f};
    boardTopModel.model.Clear();
    boardTopModel.model.Load(BoardTopModelFile);
    boardTopModel.position = {0.0f, 0.0f, 0.0f};
    selectorModel.model.Clear();
    selectorModel.model.Load(SelectorModelFile);
}

void ReleaseSceneModels()
{
    boardModel.model.Clear();
    boardTopModel.model.Clear();
    selectorModel.model.Clear();
}

// The sky box around the scene, then the HUD laid out for the window. Displays
// exist only with a window: the rules and the network also run without one
// (tests, the headless match driver). What a start without a close left goes
// first: one of each at a time.
void CreateDisplays()
{
    if (mainWindow == nullptr)
    {
        return;
    }
    delete environmentBox;
    environmentBox = nullptr;
    environmentBox =
        new CEnvironmentBox(0.0f, 0.0f, 0.0f, EnvironmentBoxSize, EnvironmentFaceFiles);
    delete hud;
    hud = nullptr;
    hud = new CHud();
    hud->Layout();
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
        LoadSceneModels();
        ClearMatchState();
        FillBoard();
        players[RedSide].Setup(RedSide);
        players[GreenSide].Setup(GreenSide);
        CreateDisplays();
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
    // The player's own name, picture and colour come back after a network
    // match, then whatever the settings dialog chose while it ran.
    settings.RestoreLocalIdentity();
    settings.ApplyKeptForNextGame();
    netNotice.clear();
    SetMenuInGame(false);
    winner = NoWinner;
    ReleaseSceneModels();
    for (CPlayer& player : players)
    {
        player.ReleaseModels();
        for (CPiece& piece : player.pieces)
        {
            piece.captured = false;
        }
    }
    delete environmentBox;
    environmentBox = nullptr;
    delete hud;
    hud = nullptr;
    if (chatBox != nullptr && chatBox->state == Open)
    {
        chatBox->ToggleInstant();
    }
    turnAngle = 0.0f;
    turnSign = 1.0f;
    restAngle = 0.0f;
}
