// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/move_gen.h"

#include <cstring>

namespace
{
constexpr StepDir Directions[] = {NextRow, PrevRow, NextColumn, PrevColumn};
constexpr int MaxSegments = 2;

// The squares as the walk sees them: the moving side's pieces, the other's,
// or empty. The moving piece's own square counts as empty once it has left.
enum Held : int8_t
{
    Free = 0,
    Own = 1,
    Opposing = 2,
};

// Walks every path of one piece, step by step as the rules allow them, and
// hands each complete one to `emit` with the square it ends on.
class PathWalker
{
  public:
    PathWalker(const CMatch& match, int side, SquareIndex leaving)
    {
        std::memset(held, Free, sizeof held);
        for (int owner = RedSide; owner <= GreenSide; ++owner)
        {
            for (int index = 0; index < PiecesPerSide; ++index)
            {
                const CPieceState& piece = match.Piece(owner, index);
                if (!piece.captured && IsSquare(piece.square))
                {
                    held[piece.square] = owner == side ? Own : Opposing;
                }
            }
        }
        if (IsSquare(leaving))
        {
            held[leaving] = Free;
        }
    }

    // `path` holds the steps made so far; `emit(path, target)` for each
    // complete path.
    template <class Emit>
    void Walk(CMove& path, SquareIndex square, int stepsLeft, StepDir last, int segments,
              Emit& emit) const
    {
        for (const StepDir d : Directions)
        {
            if ((segments >= MaxSegments && d != last) ||
                (last != NoStep && d == OppositeDir(last)))
            {
                continue;
            }
            const SquareIndex target = StepTarget(square, d);
            if (target < 0)
            {
                continue;
            }
            const bool turns = last == NoStep || d != last;
            Extend(path, d, turns);
            if (stepsLeft == 1)
            {
                if (held[target] != Own)
                {
                    emit(path, target);
                }
            }
            else if (held[target] == Free)
            {
                Walk(path, target, stepsLeft - 1, d, segments + (turns ? 1 : 0), emit);
            }
            Shorten(path);
        }
    }

  private:
    Held held[BoardSquares];

    static void Extend(CMove& path, StepDir d, bool turns)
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

    static void Shorten(CMove& path)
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

// Whether `side` has won once its piece `index` has moved to `to`, taking
// what stands there: it took the other key, or its key stands on the other
// key's starting square.
bool MoveWins(const CMatch& match, int side, int index, SquareIndex to)
{
    const PickName held = match.NameAt(to);
    if (held != EmptySquare && IndexOfName(held) == KeyIndex)
    {
        return true;
    }
    const SquareIndex home = WinningSquare(side);
    if (index == KeyIndex)
    {
        return to == home;
    }
    return match.NameAt(home) == PickNameOf(side, KeyIndex);
}

void PieceMoves(const CMatch& match, const PathWalker& walker, int side, int index,
                CMoveList* list)
{
    const CPieceState& piece = match.Piece(side, index);
    if (match.IsOver() || piece.captured)
    {
        return;
    }
    CMove path;
    path.index = static_cast<int8_t>(index);
    path.from = static_cast<int8_t>(piece.square);
    auto emit = [&](const CMove& complete, SquareIndex target)
    {
        if (list->count >= MaxMoves)
        {
            return;
        }
        CMove& move = list->moves[list->count++];
        move = complete;
        move.to = static_cast<int8_t>(target);
        move.captures = match.NameAt(target) != EmptySquare;
        move.wins = MoveWins(match, side, index, target);
    };
    walker.Walk(path, piece.square, match.MovesAtSelection(side, index), NoStep, 0, emit);
}
} // namespace

void GeneratePieceMoves(const CMatch& match, int index, CMoveList* list)
{
    const int side = match.SideToMove();
    if (index >= 0 && index < PiecesPerSide)
    {
        PieceMoves(match, PathWalker(match, side, -1), side, index, list);
    }
}

void GenerateMovesFor(const CMatch& match, int side, CMoveList* list)
{
    if (!IsSide(side))
    {
        return;
    }
    const PathWalker walker(match, side, -1);
    for (int index = 0; index < PiecesPerSide; ++index)
    {
        PieceMoves(match, walker, side, index, list);
    }
}

void GenerateMoves(const CMatch& match, CMoveList* list)
{
    GenerateMovesFor(match, match.SideToMove(), list);
}

void MoveEnds(const CMatch& match, MoveEnd ends[BoardSquares])
{
    for (int s = 0; s < BoardSquares; ++s)
    {
        ends[s] = MoveEnd::None;
    }
    const CMoveState& move = match.Move();
    const int side = match.SideToMove();
    if (match.IsOver() || move.selected < 0 || move.movesLeft < 1)
    {
        return;
    }
    const SquareIndex square = match.Piece(side, move.selected).square;
    // The square the piece stands on is left behind by its next step.
    const PathWalker walker(match, side, square);
    auto emit = [&](const CMove&, SquareIndex target)
    {
        MoveEnd end = match.NameAt(target) != EmptySquare ? MoveEnd::Capture : MoveEnd::Plain;
        if (MoveWins(match, side, move.selected, target))
        {
            end = MoveEnd::Win;
        }
        if (end > ends[target])
        {
            ends[target] = end;
        }
    };
    CMove path;
    walker.Walk(path, square, move.movesLeft, move.LastDirection(), move.segmentCount, emit);
}
