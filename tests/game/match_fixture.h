// SPDX-License-Identifier: GPL-3.0-or-later
// A fresh match for the rules tests, without a window: both sides placed on
// their home rows, the board filled, nobody moving, red to move.
#pragma once

#include "common/settings.h"
#include "game/game.h"

inline void NewMatch(int firstSide = RedSide)
{
    settings.networkGame = false;
    settings.redIsLocal = true;
    settings.greenIsLocal = true;
    game.currentPlayer = firstSide;
    game.winner = NoWinner;
    game.boardTurning = false;
    game.mode = Playing;
    game.playedBy[RedSide] = Person;
    game.playedBy[GreenSide] = Person;
    game.FillBoard();
    for (int side = RedSide; side <= GreenSide; ++side)
    {
        players[side].PlacePieces(side);
        players[side].ResetMoveState();
        for (CPiece& piece : players[side].pieces)
        {
            piece.captured = false;
        }
    }
}

// The end of a roll, as the piece drawing makes it.
inline void FinishRoll(CPiece& piece)
{
    piece.CommitRoll();
    piece.rollDir = NoStep;
}

// An empty board with only the given pieces on it; their squares and
// orientations stay as placed.
inline void ClearBoardExcept(std::initializer_list<CPiece*> kept)
{
    for (PickName& square : game.board)
    {
        square = EmptySquare;
    }
    for (CPiece* piece : kept)
    {
        game.board[piece->square] = piece->pickName;
    }
}

// Moves a piece at rest to another square, on the board and in the piece.
inline void PutPiece(CPiece& piece, SquareIndex square)
{
    if (game.board[piece.square] == piece.pickName)
    {
        game.board[piece.square] = EmptySquare;
    }
    piece.square = square;
    game.board[square] = piece.pickName;
}

// Steps and lets every roll end at once; returns how many were accepted.
inline int StepAll(std::initializer_list<StepDir> dirs)
{
    int accepted = 0;
    for (StepDir d : dirs)
    {
        CPiece* const piece = players[game.currentPlayer].selected;
        if (!game.Step(d))
        {
            break;
        }
        ++accepted;
        if (piece != nullptr)
        {
            FinishRoll(*piece);
        }
    }
    return accepted;
}
