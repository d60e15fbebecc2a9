// SPDX-License-Identifier: GPL-3.0-or-later
// Where the board's squares lie in the world: x along the rows, z across the
// columns, y up; and how long one roll takes on screen.
#pragma once

#include "common/vector.h"
#include "game/board.h"

constexpr float SquareSize = 5.5f;
constexpr float RowZeroX = -19.25f;   // row r lies at x = RowZeroX + SquareSize * r
constexpr float ColumnZeroZ = 22.0f;  // column c lies at z = ColumnZeroZ - SquareSize * c
constexpr float PieceCentreY = 5.25f; // a piece's centre above the board
constexpr float RollSeconds = 0.6f;   // duration of one roll

// The centre of a piece standing on square `s`.
inline Vec3 SquareCentre(SquareIndex s)
{
    return {RowZeroX + SquareSize * static_cast<float>(s / BoardColumns), PieceCentreY,
            ColumnZeroZ - SquareSize * static_cast<float>(s % BoardColumns)};
}
