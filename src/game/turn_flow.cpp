// SPDX-License-Identifier: GPL-3.0-or-later
// The end of a move, victory, the passing of the turn, and the camera and
// light placed behind a side.
#include "game/game.h"

#include "game/game_events.h"

namespace
{
const Vec3 CameraTarget = {0.0f, 0.0f, 0.0f};
const Vec3 CameraUp = {0.0f, 1.0f, 0.0f};
// The light stands across the board from the viewer.
const float SideLight[2][4] = {{40.0f, 50.0f, 30.0f, 1.0f}, {-40.0f, 50.0f, 30.0f, 1.0f}};

// Whether `side` has won with the move it has just made: it has taken the
// other key, or its own key stands where the other key started.
bool HasWon(const CGame& match, int side)
{
    const int other = 1 - side;
    const PickName ownKey = side == RedSide ? RedKeyName : GreenKeyName;
    const PickName otherKey = side == RedSide ? GreenKeyName : RedKeyName;
    const SquareIndex otherKeyStart = side == RedSide ? GreenKeyStart : RedKeyStart;
    const CPiece* const key = players[other].FindPiece(otherKey);
    return (key != nullptr && key->captured) || match.board[otherKeyStart] == ownKey;
}
} // namespace

void CGame::EndTurn()
{
    if (currentPlayer < RedSide || currentPlayer > GreenSide)
    {
        return;
    }
    CPlayer& mover = players[currentPlayer];
    if (mover.selected != nullptr)
    {
        mover.selected->selected = false;
    }
    mover.selected = nullptr;
    mover.moving = false;
    if (HasWon(*this, currentPlayer))
    {
        winner = currentPlayer;
        Report(gameEvents.matchDecided, winner);
        return;
    }
    currentPlayer = 1 - currentPlayer;
    if (BoardTurnsBetweenTurns())
    {
        // The board turns toward the camera's place behind the first side:
        // a camera flown elsewhere comes back for the next player.
        boardTurning = true;
        ReturnCamera();
    }
}

void CGame::SetCameraForSide(int side)
{
    if (side != RedSide && side != GreenSide)
    {
        return;
    }
    viewSide = side;
    Report(gameEvents.viewPlaced, cameraEye[side], CameraTarget, CameraUp, SideLight[side]);
}

void CGame::ReturnCamera()
{
    if (viewSide == RedSide || viewSide == GreenSide)
    {
        Report(gameEvents.cameraPlaced, cameraEye[viewSide], CameraTarget, CameraUp);
    }
}
