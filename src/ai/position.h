// SPDX-License-Identifier: GPL-3.0-or-later
// AiPosition: a compact copy of a match for the computer player, small
// enough to copy at every node of a search and owned by whoever made it, so a
// worker thread can search it while the match goes on. It holds what decides
// the moves from here on: every square, each piece's square and faces, the
// side to move and the winner. AiMove: one complete legal move, the piece and
// its path of at most two straight segments.
#pragma once

#include "common/types.h"
#include "game/piece.h"

#include <cstdint>

constexpr int8_t OffBoard = -1; // a taken piece's square
constexpr int8_t NobodyWon = -1;

// One piece: where it stands (OffBoard once taken) and the faces on top,
// toward +z and toward -x, as the die's orientation names them.
struct AiPiece
{
    int8_t square = OffBoard;
    int8_t top = 5;
    int8_t posZ = 6;
    int8_t negX = 3;

    bool operator==(const AiPiece&) const = default;
};

// A board cell holds 0 when empty, else 1 + side x 9 + index.
using AiCell = uint8_t;

inline AiCell CellOf(int side, int index)
{
    return static_cast<AiCell>(1 + side * PiecesPerSide + index);
}
inline int CellSide(AiCell cell)
{
    return (cell - 1) / PiecesPerSide;
}
inline int CellIndex(AiCell cell)
{
    return (cell - 1) % PiecesPerSide;
}

struct AiPosition
{
    AiCell board[BoardSquares] = {};
    AiPiece pieces[2][PiecesPerSide] = {};
    int8_t sideToMove = RedSide;
    int8_t winner = NobodyWon;
    uint64_t hash = 0; // of board, faces and side to move; see ComputeHash

    bool operator==(const AiPosition&) const = default;
};

// A move in red's view: `firstLength` steps in `first`, then `secondLength`
// steps in `second` (0 and NoStep for a straight move).
struct AiMove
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
    bool operator==(const AiMove&) const = default;
};

// The faces after one roll in `d` (red's view), as a finished roll turns a die.
void RollFaces(AiPiece* piece, StepDir d);

// The hash of everything the position holds but itself; the same position
// reached by other moves hashes alike.
uint64_t ComputeHash(const AiPosition& position);

// The position after `move`, made by the side to move: the piece travels its
// path rolling at every step, a piece it ends on is taken, and the turn
// passes unless the move wins. The hash follows.
AiPosition ApplyMove(const AiPosition& position, const AiMove& move);

// The position of the match as it stands: every piece where its roll (if one
// is under way) takes it, with the faces it shows once at rest, the side to
// move and the winner. Reads the match and the two sides.
AiPosition PositionFromMatch();

// The piece that is the side's key.
inline const AiPiece& KeyOf(const AiPosition& position, int side)
{
    return position.pieces[side][KeyIndex];
}

// The square on which the other side's key started: the side's own key wins there.
inline SquareIndex WinningSquare(int side)
{
    return side == RedSide ? GreenKeyStart : RedKeyStart;
}
