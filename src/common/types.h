// SPDX-License-Identifier: GPL-3.0-or-later
// Shared types of the game: how pieces, squares, steps, the game mode and the
// connection state are numbered everywhere (board, GL selection, wire).
#pragma once

#include <cstdint>

// The number by which a piece is known on the board, in GL selection and on
// the wire: 16 + index for red, 256 + index for green, index 0..8 with the key
// at 4. 0 on a board square means empty.
using PickName = int32_t;

constexpr PickName RedPickBase = 16;
constexpr PickName GreenPickBase = 256;
constexpr int PiecesPerSide = 9;
constexpr int KeyIndex = 4;
constexpr PickName RedKeyName = RedPickBase + KeyIndex;     // 20
constexpr PickName GreenKeyName = GreenPickBase + KeyIndex; // 260
constexpr PickName EmptySquare = 0;

// A board square 0..71: 9 x row + column. Row 0 is red's home row, row 7 green's.
using SquareIndex = int32_t;

constexpr int BoardColumns = 9;
constexpr int BoardRows = 8;
constexpr int BoardSquares = BoardColumns * BoardRows;
constexpr SquareIndex RedKeyStart = 4;
constexpr SquareIndex GreenKeyStart = 67;

// One step, always stated in red's view.
using StepDir = int32_t;

constexpr StepDir NoStep = 0;
constexpr StepDir NextRow = 1;    // +9
constexpr StepDir PrevRow = 2;    // -9
constexpr StepDir NextColumn = 3; // +1
constexpr StepDir PrevColumn = 4; // -1

// What the frame shows and what the keys do.
enum GameMode : int32_t
{
    Playing = 0,
    MainMenu = 1,
    InGameMenu = 2,
};

// The state of the network connection.
enum NetState : int32_t
{
    Idle = 0,
    Starting = 1,
    Connecting = 2,
    Connected = 3,
    ResolveFailed = 4,
};
