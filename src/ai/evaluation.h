// SPDX-License-Identifier: GPL-3.0-or-later
// The evaluation of a position for the search: what it is worth to the side
// to move, in hundredths of a die. A win is worth WinScore less the plies it
// takes, a loss the negative.
#pragma once

#include "game/move_gen.h"

constexpr int WinScore = 1000000;
constexpr int WinThreshold = WinScore - 1000; // scores beyond are wins or losses found

// The terms, each from the side to move's view:
// - material: dice on the board, 100 each;
// - the keys' safety: the side to move wins at once if it can take the
//   other key or bring its own key home; the other side's pieces that could
//   take the side's key (or its key that could reach home) next cost dearly;
// - pieces under attack: the side to move can take one it attacks, and may
//   lose one of those attacked;
// - each key's distance to its winning square;
// - mobility: the number of complete moves of each side.
int Evaluate(const CMatch& match);

// What one side's moves reach, for the evaluation and move ordering.
struct Reach
{
    int moves = 0;
    bool wins = false;       // some move wins at once
    int keyAttackers = 0;    // pieces that can take the other key
    int bestCapture = 0;     // material of the best die it can take
    uint64_t targetsLow = 0; // squares 0..63 its moves end on
    uint8_t targetsHigh = 0; // squares 64..71
};

// The reach of `side`'s pieces in the match, whoever is to move.
Reach ReachOf(const CMatch& match, int side);
