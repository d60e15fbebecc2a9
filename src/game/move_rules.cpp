// SPDX-License-Identifier: GPL-3.0-or-later
// The step rules: where the selected piece may go, when it takes, and how a
// step is taken back. Every refusal changes nothing.
#include "game/game.h"

#include "game/die_orientation.h"
#include "game/game_events.h"

namespace
{
constexpr PickName RedNameBit = 0x10;
constexpr PickName GreenNameBit = 0x100;

// Green looks at the board from the other end: its Up is red's Down.
StepDir ToRedView(int side, StepDir dir)
{
    if (side == GreenSide && IsStepDir(dir))
    {
        return OppositeDir(dir);
    }
    return dir;
}

bool IsOnBoard(SquareIndex s)
{
    return s >= 0 && s < BoardSquares;
}
} // namespace

void CGame::FillBoard()
{
    for (PickName& square : board)
    {
        square = EmptySquare;
    }
    constexpr SquareIndex greenHome = BoardSquares - BoardColumns;
    for (int i = 0; i < PiecesPerSide; ++i)
    {
        board[i] = RedPickBase + i;
        board[greenHome + i] = GreenPickBase + i;
    }
}

StepDir CGame::LastDirection(const CPlayer& player) const
{
    if (player.stepCount < 1 || player.stepCount > MaxMoveSteps)
    {
        return NoStep;
    }
    return player.history[player.stepCount - 1];
}

StepRefusal CGame::CheckStep(const CPiece* piece, StepDir d) const
{
    if (currentPlayer < RedSide || currentPlayer > GreenSide || piece == nullptr ||
        piece->captured || !IsOnBoard(piece->square))
    {
        return RefusedNoSelection;
    }
    const CPlayer& mover = players[currentPlayer];
    if (piece->rollDir != NoStep)
    {
        return RefusedRolling;
    }
    const StepDir last = LastDirection(mover);
    if (mover.segmentCount >= 2 && d != last)
    {
        return RefusedThirdSegment;
    }
    if (!IsStepDir(d))
    {
        return RefusedBadDirection;
    }
    if (last != NoStep && d == OppositeDir(last))
    {
        return RefusedReversal;
    }
    if (mover.movesLeft < 1 || mover.stepCount >= MaxMoveSteps)
    {
        return RefusedNoMovesLeft;
    }
    const SquareIndex target = StepTarget(piece->square, d);
    if (target < 0)
    {
        return RefusedOffBoard;
    }
    const PickName held = board[target];
    if (held == EmptySquare)
    {
        return StepAllowed;
    }
    // Only the last step of a move may end on an opposing piece.
    const PickName opposingBit = currentPlayer == RedSide ? GreenNameBit : RedNameBit;
    if ((held & opposingBit) == 0 || players[1 - currentPlayer].FindPiece(held) == nullptr)
    {
        return RefusedOccupied;
    }
    return mover.movesLeft == 1 ? StepAllowed : RefusedEarlyCapture;
}

bool CGame::CanStep(CPiece* piece, StepDir d)
{
    if (CheckStep(piece, d) != StepAllowed)
    {
        return false;
    }
    const PickName held = board[StepTarget(piece->square, d)];
    if (held != EmptySquare)
    {
        players[1 - currentPlayer].FindPiece(held)->captured = true;
    }
    return true;
}

bool CGame::Step(StepDir dir)
{
    lastRefusal = StepAllowed;
    if (winner != NoWinner)
    {
        lastRefusal = RefusedMatchOver;
        return false;
    }
    if (matchPaused && SidePlayedHere(currentPlayer))
    {
        lastRefusal = RefusedPeerAway;
        return false;
    }
    if (currentPlayer < RedSide || currentPlayer > GreenSide ||
        players[currentPlayer].selected == nullptr)
    {
        lastRefusal = RefusedNoSelection;
        return false;
    }
    CPlayer& mover = players[currentPlayer];
    CPiece* const piece = mover.selected;
    const StepDir d = ToRedView(currentPlayer, dir);
    lastRefusal = CheckStep(piece, d);
    if (!CanStep(piece, d))
    {
        return false;
    }
    mover.moving = true;
    // The other instance gets the step in the mover's own view, with the
    // position after it; whether it goes out is decided before ApplyStep
    // can end the turn.
    const bool sendIt = SidePlayedHere(currentPlayer);
    piece->rollDir = d;
    ApplyStep(piece, d);
    if (sendIt)
    {
        Report(gameEvents.stepTaken, piece->pickName, dir);
    }
    return true;
}

void CGame::ApplyStep(CPiece* piece, StepDir d)
{
    CPlayer& mover = players[currentPlayer];
    const SquareIndex from = piece->square;
    board[from + SquareOffset(d)] = piece->pickName;
    board[from] = EmptySquare;
    if (mover.stepCount == 0 || LastDirection(mover) != d)
    {
        ++mover.segmentCount;
    }
    mover.history[mover.stepCount] = d;
    ++mover.stepCount;
    --mover.movesLeft;
    if (mover.movesLeft == 0)
    {
        EndTurn();
    }
}

// An undo made here is sent to the other instance; one that came from it
// (`fromPeer`) is not sent back. A key here never takes back a step of the
// side that the other instance plays, or the two boards would disagree.
void CGame::UndoStep(bool fromPeer)
{
    if (currentPlayer < RedSide || currentPlayer > GreenSide ||
        (!fromPeer && (matchPaused || !SidePlayedHere(currentPlayer))))
    {
        return;
    }
    CPlayer& mover = players[currentPlayer];
    CPiece* const piece = mover.selected;
    if (piece == nullptr || piece->rollDir != NoStep)
    {
        return;
    }
    const StepDir last = LastDirection(mover);
    if (!IsStepDir(last))
    {
        return;
    }
    const StepDir back = OppositeDir(last);
    const SquareIndex from = piece->square;
    const SquareIndex to = from + SquareOffset(back);
    if (!IsOnBoard(from) || !IsOnBoard(to))
    {
        return;
    }
    piece->rollDir = back;
    board[to] = piece->pickName;
    board[from] = EmptySquare;
    mover.UndoCount();
    // Reported once the board holds the position after the undo, which the
    // message to the other instance carries a checksum of.
    if (!fromPeer)
    {
        Report(gameEvents.stepUndone);
    }
}
