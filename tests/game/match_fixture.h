// SPDX-License-Identifier: GPL-3.0-or-later
// Small matches for the rules tests: a board that holds only the pieces a
// case needs, the two keys out of the way where the case does not place them.
#pragma once

#include "game/match.h"

#include <initializer_list>

struct PlacedPiece
{
    int side;
    int index;
    SquareIndex square;
};

// Only the listed pieces stand, in their starting faces; every other die is
// taken; a key not listed stands in a far corner (red's on 0, green's on 71)
// unless those squares are listed. `toMove` is the side to move.
inline CMatch BoardWith(std::initializer_list<PlacedPiece> placed, int toMove = RedSide)
{
    CMatch match = CMatch::Starting(toMove);
    for (int side = RedSide; side <= GreenSide; ++side)
    {
        for (int index = 0; index < PiecesPerSide; ++index)
        {
            CPieceState piece = match.Piece(side, index);
            piece.captured = index != KeyIndex;
            if (index == KeyIndex)
            {
                piece.square = side == RedSide ? 0 : BoardSquares - 1;
            }
            match.SetPiece(side, index, piece);
        }
    }
    for (const PlacedPiece& p : placed)
    {
        CPieceState piece = match.Piece(p.side, p.index);
        piece.square = p.square;
        piece.captured = false;
        match.SetPiece(p.side, p.index, piece);
    }
    return match;
}

// Steps in red's view; the number accepted.
inline int StepAll(CMatch& match, std::initializer_list<StepDir> dirs)
{
    int accepted = 0;
    for (StepDir d : dirs)
    {
        accepted += match.Step(d) == StepAllowed;
    }
    return accepted;
}
