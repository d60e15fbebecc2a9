// SPDX-License-Identifier: GPL-3.0-or-later
// The legal-move generator: every complete move the side to move may make,
// by the same rules as CMatch::CheckStep: a die makes exactly as many steps
// as its top face showed at selection, a key one; at most two straight
// segments; never straight back; never onto or over a piece except an
// opposing one on the last step, which it takes.
#pragma once

#include "game/match.h"

#include <cstdint>

// A move in red's view: `firstLength` steps in `first`, then `secondLength`
// steps in `second` (0 and NoStep for a straight move).
struct CMove
{
    int8_t index = 0; // the piece of the side to move
    int8_t from = 0;
    int8_t to = 0;
    StepDir first = NoStep;
    StepDir second = NoStep;
    int8_t firstLength = 0;
    int8_t secondLength = 0;
    bool captures = false; // ends on an opposing piece
    bool wins = false;     // the side to move has won once it is made

    int Steps() const { return firstLength + secondLength; }
    // Step k (0-based) in red's view.
    StepDir StepAt(int k) const { return k < firstLength ? first : second; }
    bool operator==(const CMove&) const = default;
};

constexpr int MaxMoves = 384; // 8 dice x 44 paths of six steps + 4 key steps

struct CMoveList
{
    CMove moves[MaxMoves];
    int count = 0;
};

// Every complete legal move of the side to move, piece by piece in index
// order; none once somebody has won. A move under way is ignored: the
// moves are those of a side about to select.
void GenerateMoves(const CMatch& match, CMoveList* list);

// The same for `side`, as if it were to move (the other side's threats).
void GenerateMovesFor(const CMatch& match, int side, CMoveList* list);

// The complete moves of one piece of the side to move (none for a taken one).
void GeneratePieceMoves(const CMatch& match, int index, CMoveList* list);

// What a square can be for the selected piece's move under way.
enum class MoveEnd : int8_t
{
    None = 0,
    Plain = 1,   // a complete move can end here
    Capture = 2, // ... taking the opposing piece that stands here
    Win = 3,     // ... and the side wins with it
};

// For every square, the best of what the completions of the move under way
// can make of it (Win over Capture over Plain); all None when nothing is
// selected or the match is over.
void MoveEnds(const CMatch& match, MoveEnd ends[BoardSquares]);
