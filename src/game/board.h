// SPDX-License-Identifier: GPL-3.0-or-later
// How the board, its pieces and their steps are numbered everywhere: in the
// match, in GL selection, on the wire and in the computer's search.
#pragma once

#include <cstdint>

constexpr int RedSide = 0; // sides, also the index into a match's pieces
constexpr int GreenSide = 1;
constexpr int NoWinner = -1;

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
constexpr SquareIndex GreenHomeFirstSquare = BoardSquares - BoardColumns; // 63

// One step, always stated in red's view.
using StepDir = int32_t;

constexpr StepDir NoStep = 0;
constexpr StepDir NextRow = 1;    // +9
constexpr StepDir PrevRow = 2;    // -9
constexpr StepDir NextColumn = 3; // +1
constexpr StepDir PrevColumn = 4; // -1

constexpr int MaxMoveSteps = 6; // no die shows more than 6

constexpr bool IsSide(int side)
{
    return side == RedSide || side == GreenSide;
}

constexpr bool IsSquare(SquareIndex s)
{
    return s >= 0 && s < BoardSquares;
}

constexpr bool IsStepDir(StepDir d)
{
    return d >= NextRow && d <= PrevColumn;
}

// The direction that goes straight back: 1 <-> 2, 3 <-> 4; NoStep otherwise.
constexpr StepDir OppositeDir(StepDir d)
{
    switch (d)
    {
    case NextRow:
        return PrevRow;
    case PrevRow:
        return NextRow;
    case NextColumn:
        return PrevColumn;
    case PrevColumn:
        return NextColumn;
    default:
        return NoStep;
    }
}

// How far one step in `d` moves a piece's square: +9, -9, +1, -1; 0 otherwise.
constexpr SquareIndex SquareOffset(StepDir d)
{
    switch (d)
    {
    case NextRow:
        return BoardColumns;
    case PrevRow:
        return -BoardColumns;
    case NextColumn:
        return 1;
    case PrevColumn:
        return -1;
    default:
        return 0;
    }
}

// The square one step in `d` from `s` reaches, or -1 past the board's edge
// (and for a `d` that is no step). Inline: the move generator asks it for
// every step it tries.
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

// Green looks at the board from the other end: its Up is red's Down. A step
// in the mover's own view turned into red's, and back (the same turn).
constexpr StepDir ToRedView(int side, StepDir d)
{
    return side == GreenSide && IsStepDir(d) ? OppositeDir(d) : d;
}

constexpr PickName PickNameOf(int side, int index)
{
    return (side == RedSide ? RedPickBase : GreenPickBase) + index;
}

// The side of a piece's name, or -1 for a name that is no piece's.
constexpr int SideOfName(PickName name)
{
    if (name >= RedPickBase && name < RedPickBase + PiecesPerSide)
    {
        return RedSide;
    }
    if (name >= GreenPickBase && name < GreenPickBase + PiecesPerSide)
    {
        return GreenSide;
    }
    return -1;
}

// The index of a piece's name within its side; meaningful only where
// SideOfName is a side.
constexpr int IndexOfName(PickName name)
{
    return name - (name >= GreenPickBase ? GreenPickBase : RedPickBase);
}

constexpr SquareIndex KeyStart(int side)
{
    return side == RedSide ? RedKeyStart : GreenKeyStart;
}

// The square on which the other side's key started: the side's own key wins there.
constexpr SquareIndex WinningSquare(int side)
{
    return side == RedSide ? GreenKeyStart : RedKeyStart;
}

// Where piece `index` of `side` starts: red's on squares 0..8, green's on 63..71.
constexpr SquareIndex StartSquare(int side, int index)
{
    return side == RedSide ? index : GreenHomeFirstSquare + index;
}
