// SPDX-License-Identifier: GPL-3.0-or-later
#include "ai/move_gen.h"

#include "game/die_orientation.h"

namespace
{
constexpr StepDir Directions[] = {NextRow, PrevRow, NextColumn, PrevColumn};
constexpr int MaxSegments = 2;

// Walks every path of one piece, step by step as the rules allow them, and
// hands each complete one to `emit` with the square it ends on.
class PathWalker
{
  public:
    PathWalker(const AiPosition& position, int side) : position(position), side(side) {}

    // `path` holds the steps made so far; `emit(path, target)` for each
    // complete path.
    template <class Emit>
    void Walk(AiMove& path, int square, int stepsLeft, StepDir last, int segments, Emit& emit)
    {
        for (const StepDir d : Directions)
        {
            if ((segments >= MaxSegments && d != last) ||
                (last != NoStep && d == OppositeDir(last)))
            {
                continue;
            }
            const int target = StepTarget(square, d);
            if (target < 0)
            {
                continue;
            }
            const AiCell held = position.board[target];
            const bool turns = last == NoStep || d != last;
            Extend(path, d, turns);
            if (stepsLeft == 1)
            {
                if (held == 0 || CellSide(held) != side)
                {
                    emit(path, target);
                }
            }
            else if (held == 0)
            {
                Walk(path, target, stepsLeft - 1, d, segments + (turns ? 1 : 0), emit);
            }
            Shorten(path);
        }
    }

  private:
    const AiPosition& position;
    int side;

    static void Extend(AiMove& path, StepDir d, bool turns)
    {
        if (path.firstLength == 0)
        {
            path.first = d;
            path.firstLength = 1;
        }
        else if (!turns && path.secondLength == 0)
        {
            ++path.firstLength;
        }
        else
        {
            path.second = d;
            ++path.secondLength;
        }
    }

    static void Shorten(AiMove& path)
    {
        if (path.secondLength > 0)
        {
            if (--path.secondLength == 0)
            {
                path.second = NoStep;
            }
        }
        else if (--path.firstLength == 0)
        {
            path.first = NoStep;
        }
    }
};

// Whether the side to move has won once piece `index` has moved to `to`,
// taking what stands there: it took the other key, or its key stands on the
// other key's starting square (the match's own test after every move).
bool MoveWins(const AiPosition& position, int index, int to)
{
    const int side = position.sideToMove;
    const AiCell held = position.board[to];
    if (held != 0 && CellIndex(held) == KeyIndex)
    {
        return true;
    }
    const int home = WinningSquare(side);
    const AiCell key = CellOf(side, KeyIndex);
    if (index == KeyIndex)
    {
        return to == home;
    }
    return position.board[home] == key;
}
} // namespace

void GeneratePieceMoves(const AiPosition& position, int index, AiMoveList* list)
{
    const int side = position.sideToMove;
    const AiPiece& piece = position.pieces[side][index];
    if (position.winner != NobodyWon || piece.square == OffBoard)
    {
        return;
    }
    AiMove path;
    path.index = static_cast<int8_t>(index);
    path.from = piece.square;
    auto emit = [&](const AiMove& complete, int target)
    {
        if (list->count >= MaxMoves)
        {
            return;
        }
        AiMove& move = list->moves[list->count++];
        move = complete;
        move.to = static_cast<int8_t>(target);
        move.captures = position.board[target] != 0;
        move.wins = MoveWins(position, index, target);
    };
    PathWalker walker(position, side);
    walker.Walk(path, piece.square, MovesAtSelection(piece, index), NoStep, 0, emit);
}

void GenerateMoves(const AiPosition& position, AiMoveList* list)
{
    for (int index = 0; index < PiecesPerSide; ++index)
    {
        GeneratePieceMoves(position, index, list);
    }
}

void MoveEnds(const AiPosition& position, const MoveInProgress& move, MoveEnd ends[BoardSquares])
{
    for (int s = 0; s < BoardSquares; ++s)
    {
        ends[s] = MoveEnd::None;
    }
    if (position.winner != NobodyWon || move.stepsLeft < 1 || move.square < 0 ||
        move.square >= BoardSquares)
    {
        return;
    }
    // The square the piece stands on is left behind by its next step.
    AiPosition walked = position;
    walked.board[move.square] = 0;
    auto emit = [&](const AiMove&, int target)
    {
        MoveEnd end = walked.board[target] != 0 ? MoveEnd::Capture : MoveEnd::Plain;
        if (MoveWins(walked, move.index, target))
        {
            end = MoveEnd::Win;
        }
        if (end > ends[target])
        {
            ends[target] = end;
        }
    };
    AiMove path;
    PathWalker walker(walked, position.sideToMove);
    walker.Walk(path, move.square, move.stepsLeft, move.last, move.segments, emit);
}
