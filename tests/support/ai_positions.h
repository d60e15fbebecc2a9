// SPDX-License-Identifier: GPL-3.0-or-later
// Matches for the computer player's tests and the move generator's: hand-made
// positions written as text, random positions, and every complete move the
// rules accept from a position, found by trying each direction at each step
// through CMatch::Select and CMatch::Step. They need the rules alone (game/).
#pragma once

#include "game/move_gen.h"

#include <ostream>
#include <random>
#include <string>
#include <vector>

// A match written as eight rows of nine characters, green's home row first
// (as a person behind red sees the board): '.' empty, 'R'/'G' a key, digits
// 1-6 a red die showing that top face, letters a-f a green die showing 1-6.
// The pieces' other faces come from rolling the starting orientation. Dice
// are given indices in reading order, skipping the key's; every piece not
// written is taken. Nobody has won and nothing is selected.
CMatch ParsePosition(const std::vector<std::string>& rows, int sideToMove);

// A random match: each side's key and up to eight dice on random squares
// with random orientations, neither key on the other's starting square.
CMatch RandomPosition(std::mt19937& random);

// The match after the side to move makes `move` whole.
CMatch AfterMove(const CMatch& match, const CMove& move);

// One complete move the rules accepted: the piece, its steps in red's view,
// and the match after it.
struct SteppedMove
{
    int index = 0;
    std::vector<StepDir> path;
    CMatch after;
};

// Every complete move the rules accept from the match, for each piece of the
// side to move: the piece selected, then each step tried in each of the four
// directions.
std::vector<SteppedMove> MovesThroughTheRules(const CMatch& match);

// The steps of a generated move in red's view.
std::vector<StepDir> PathOf(const CMove& move);

// A move for a failure message: the piece, its squares and its steps.
void PrintTo(const CMove& move, std::ostream* out);

// The match as rows of text for a failure message (as ParsePosition reads
// them, with each die's top face), then the side to move, the winner, the
// hash and every piece's square and faces ('x' after a taken one's).
void PrintTo(const CMatch& match, std::ostream* out);
