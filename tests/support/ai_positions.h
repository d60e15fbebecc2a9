// SPDX-License-Identifier: GPL-3.0-or-later
// Positions for the computer player's tests: loading a compact position into
// the match (the game's own records), random and hand-made positions, and
// every complete move the game itself accepts from a position, found by
// trying each direction at each step through Select and Step.
#pragma once

#include "ai/position.h"
#include "game/match_fixture.h"

#include <ostream>
#include <random>
#include <string>
#include <vector>

// Gives the piece the orientation with these faces on top, toward +z and
// toward -x: each ring is the one that leaves out the axis it does not turn
// about (topRing leaves out the +z axis, posZRing the x axis, negXRing the
// vertical).
void SetFaces(CPiece& piece, int top, int posZ, int negX);

// The match as the position holds it: pieces, squares, faces, taken pieces,
// side to move and winner; nobody selected or moving, every piece at rest.
void LoadIntoMatch(const AiPosition& position);

// The starting position of a game.
AiPosition StartPosition(int sideToMove = RedSide);

// A position written as eight rows of nine characters, green's home row
// first (as a person behind red sees the board): '.' empty, 'R'/'G' a key,
// digits 1-6 a red die showing that top face, letters a-f a green die
// showing 1-6. The pieces' other faces come from rolling the starting
// orientation. Dice are given indices in reading order, skipping the key's.
AiPosition ParsePosition(const std::vector<std::string>& rows, int sideToMove);

// A random position: each side's key and up to eight dice on random squares
// with random orientations, neither key on the other's starting square.
AiPosition RandomPosition(std::mt19937& random);

// One complete move the match accepted: the piece, its steps in red's view,
// and the position after it.
struct GameMove
{
    int index = 0;
    std::vector<StepDir> path;
    AiPosition after;
};

// Every complete move the match accepts from the position, for each piece
// of the side to move: each step tried in each of the four directions
// through CPlayer::Select and CGame::Step, with every roll finished.
std::vector<GameMove> MovesThroughTheGame(const AiPosition& position);

// The steps of a generated move in red's view.
std::vector<StepDir> PathOf(const AiMove& move);

// The position as rows of text for a failure message (as ParsePosition reads
// them, with each die's top face), then the side to move and the winner.
void PrintTo(const AiPosition& position, std::ostream* out);
