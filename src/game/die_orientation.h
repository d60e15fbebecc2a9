// SPDX-License-Identifier: GPL-3.0-or-later
// The faces of a die and the geometry of one roll: the three constant face
// rings an orientation points into, and where a step takes a piece on the
// board and in the world. The orientation itself lives in CPiece (piece.h);
// its operations are defined in die_orientation.cpp.
#pragma once

#include "common/types.h"

#include <cstdint>

// Each ring lists the four faces around one axis of the die, in their order
// around it; the entry two places on is always the opposite face. The order
// in which a ring runs carries no meaning: orientation updates find faces by
// value.
constexpr int FaceRingSize = 4;
extern const int32_t FaceRingA[FaceRingSize]; // 1, 4, 6, 3: around the axis through 2 and 5
extern const int32_t FaceRingB[FaceRingSize]; // 1, 2, 6, 5: around the axis through 3 and 4
extern const int32_t FaceRingC[FaceRingSize]; // 2, 3, 5, 4: around the axis through 1 and 6

constexpr int32_t FaceSum = 7; // opposite faces add up to 7

inline int32_t OppositeFace(int32_t face)
{
    return FaceSum - face;
}

// World geometry of the board: x along the rows, z across the columns, y up.
constexpr float SquareSize = 5.5f;
constexpr float RowZeroX = -19.25f;   // row r lies at x = RowZeroX + SquareSize * r
constexpr float ColumnZeroZ = 22.0f;  // column c lies at z = ColumnZeroZ - SquareSize * c
constexpr float PieceCentreY = 5.25f; // a piece's centre above the board
constexpr float RollSeconds = 0.6f;   // duration of one roll

inline bool IsStepDir(StepDir d)
{
    return d >= NextRow && d <= PrevColumn;
}

// The direction that goes straight back: 1 <-> 2, 3 <-> 4; NoStep otherwise.
StepDir OppositeDir(StepDir d);

// How far one step in `d` moves a piece's square: +9, -9, +1, -1; 0 otherwise.
SquareIndex SquareOffset(StepDir d);

// The square one step in `d` from `s` reaches, or -1 past the board's edge
// (and for a `d` that is no step). Defined here so that the computer's move
// generator, which asks it for every step it tries, has it inlined.
constexpr SquareIndex StepTarget(SquareIndex s, StepDir d)
{
    const SquareIndex column = s % BoardColumns;
    switch (d)
    {
    case NextRow:
        return s + BoardColumns < BoardSquares ? s + BoardColumns : -1;
    case PrevRow:
        return s - BoardColumns >= 0 ? s - BoardColumns : -1;
    case NextColumn:
        return column != BoardColumns - 1 ? s + 1 : -1;
    case PrevColumn:
        return column != 0 ? s - 1 : -1;
    default:
        return -1;
    }
}
