// SPDX-License-Identifier: GPL-3.0-or-later
#include "ai/hints.h"

#include "game/game.h"
#include "game/player.h"

bool SelectedMoveEnds(MoveEnd ends[BoardSquares])
{
    for (int s = 0; s < BoardSquares; ++s)
    {
        ends[s] = MoveEnd::None;
    }
    const int side = game.currentPlayer;
    if ((side != RedSide && side != GreenSide) || game.winner != NoWinner || !PersonPlaysSide(side))
    {
        return false;
    }
    const CPlayer& mover = players[side];
    const CPiece* const piece = mover.selected;
    if (piece == nullptr || piece->captured)
    {
        return false;
    }
    MoveInProgress move;
    move.index = static_cast<int>(piece - mover.pieces);
    // A roll under way already holds its target square on the board.
    move.square = piece->square + SquareOffset(piece->rollDir);
    move.stepsLeft = mover.movesLeft;
    move.last = game.LastDirection(mover);
    move.segments = mover.segmentCount;
    MoveEnds(PositionFromMatch(), move, ends);
    return true;
}
