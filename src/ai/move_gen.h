// SPDX-License-Identifier: GPL-3.0-or-later
// The legal-move generator: every complete move the side to move may make,
// by the rules the match enforces (game/move_rules.cpp): a die makes exactly
// as many steps as its top face showed at selection, a key one; at most two
// straight segments; never straight back; never onto or over a piece except
// an opposing one on the last step, which it takes. It reads only the
// position and never asks the match (whose CanStep marks a taken piece).
#pragma once

#include "ai/position.h"

constexpr int MaxMoves = 384; // 8 dice x 44 paths of six steps + 4 key steps

struct AiMoveList
{
    AiMove moves[MaxMoves];
    int count = 0;
};

// Every complete legal move of the side to move, piece by piece in index
// order; none once somebody has won.
void GenerateMoves(const AiPosition& position, AiMoveList* list);

// The complete moves of one piece of the side to move (none for a taken one).
void GeneratePieceMoves(const AiPosition& position, int index, AiMoveList* list);

// A move partly made: the piece of the side to move now on `square`, with
// `stepsLeft` steps still owed, `last` its latest step (NoStep before the
// first) and `segments` its straight segments so far.
struct MoveInProgress
{
    int index = 0;
    SquareIndex square = 0;
    int stepsLeft = 0;
    StepDir last = NoStep;
    int segments = 0;
};

// What a square can be for the piece of a move in progress.
enum class MoveEnd : int8_t
{
    None = 0,
    Plain = 1,   // a complete move can end here
    Capture = 2, // ... taking the opposing piece that stands here
    Win = 3,     // ... and the side wins with it
};

// For every square, the best of what the completions of the move can make of
// it (Win over Capture over Plain). The piece's own name may still stand on
// the board at `square`.
void MoveEnds(const AiPosition& position, const MoveInProgress& move, MoveEnd ends[BoardSquares]);

// The number of steps a piece owes when selected at rest: 1 for the key, the
// top face for a die.
inline int MovesAtSelection(const AiPiece& piece, int index)
{
    return index == KeyIndex ? 1 : piece.top;
}
