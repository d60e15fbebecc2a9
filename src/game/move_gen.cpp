// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/move_gen.h"

#include <array>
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

// A set of squares, one bit each.
struct SquareSet
{
    uint64_t low = 0;  // squares 0..63
    uint64_t high = 0; // squares 64..71

    constexpr void Add(SquareIndex square)
    {
        if (square < 64)
        {
            low |= uint64_t{1} << square;
        }
        else
        {
            high |= uint64_t{1} << (square - 64);
        }
    }
    bool Has(SquareIndex square) const
    {
        return square < 64 ? (low >> square) & 1u : (high >> (square - 64)) & 1u;
    }
    bool Meets(const SquareSet& other) const
    {
        return (low & other.low) != 0 || (high & other.high) != 0;
    }
};

// One path of a piece on an empty board: its steps and end square, and the
// squares it passes over on the way, which must be free.
struct TablePath
{
    CMove steps;
    SquareSet over;
};

constexpr int MaxPathSteps = 6;

// Every path from every square for every length, in the order the walk
// above finds them: on a real board the walk leaves out the blocked ones
// and keeps the others in that order, so the table gives the same moves in
// the same order with one test of the squares passed over. Made while
// compiling, once to count the paths (Capacity 0) and once to keep them.
template <size_t Capacity>
class PathTable
{
  public:
    constexpr PathTable()
    {
        for (SquareIndex square = 0; square < BoardSquares; ++square)
        {
            for (int steps = 1; steps <= MaxPathSteps; ++steps)
            {
                Span& span = spans[square][steps - 1];
                span.begin = count;
                CMove path;
                path.from = static_cast<int8_t>(square);
                SquareSet over;
                Walk(path, over, square, steps, NoStep, 0);
                span.end = count;
            }
        }
    }

    // The paths of `steps` steps from `square`, as [first, last).
    constexpr int Count() const { return count; }

    const TablePath* Begin(SquareIndex square, int steps) const
    {
        return paths.data() + spans[square][steps - 1].begin;
    }
    const TablePath* End(SquareIndex square, int steps) const
    {
        return paths.data() + spans[square][steps - 1].end;
    }

  private:
    struct Span
    {
        int begin = 0;
        int end = 0;
    };
    std::array<TablePath, Capacity> paths{};
    int count = 0;
    Span spans[BoardSquares][MaxPathSteps]{};

    // As PathWalker::Walk on an empty board.
    constexpr void Walk(CMove& path, SquareSet& over, SquareIndex square, int stepsLeft, StepDir last,
              int segments)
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
            const CMove before = path;
            Extend(path, d, turns);
            if (stepsLeft == 1)
            {
                TablePath entry;
                entry.steps = path;
                entry.steps.to = static_cast<int8_t>(target);
                entry.over = over;
                if constexpr (Capacity > 0)
                {
                    paths[static_cast<size_t>(count)] = entry;
                }
                ++count;
            }
            else
            {
                const SquareSet kept = over;
                over.Add(target);
                Walk(path, over, target, stepsLeft - 1, d, segments + (turns ? 1 : 0));
                over = kept;
            }
            path = before;
        }
    }

    static constexpr void Extend(CMove& path, StepDir d, bool turns)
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
};

constexpr int PathCount = PathTable<0>().Count();
constexpr PathTable<PathCount> Paths;

void PieceMoves(const CMatch& match, const SquareSet& own, const SquareSet& occupied, int side,
                int index, CMoveList* list)
{
    const CPieceState& piece = match.Piece(side, index);
    if (match.IsOver() || piece.captured)
    {
        return;
    }
    const int steps = match.MovesAtSelection(side, index);
    if (steps < 1 || steps > MaxPathSteps || !IsSquare(piece.square))
    {
        return;
    }
    const auto& table = Paths;
    const TablePath* const end = table.End(piece.square, steps);
    for (const TablePath* path = table.Begin(piece.square, steps); path != end; ++path)
    {
        const SquareIndex target = path->steps.to;
        if (path->over.Meets(occupied) || own.Has(target))
        {
            continue;
        }
        if (list->count >= MaxMoves)
        {
            return;
        }
        CMove& move = list->moves[list->count++];
        move = path->steps;
        move.index = static_cast<int8_t>(index);
        move.captures = match.NameAt(target) != EmptySquare;
        move.wins = MoveWins(match, side, index, target);
    }
}

// The squares of `side`'s pieces on the board, and of every piece.
void Occupancy(const CMatch& match, int side, SquareSet* own, SquareSet* occupied)
{
    for (int owner = RedSide; owner <= GreenSide; ++owner)
    {
        for (int index = 0; index < PiecesPerSide; ++index)
        {
            const CPieceState& piece = match.Piece(owner, index);
            if (!piece.captured && IsSquare(piece.square))
            {
                occupied->Add(piece.square);
                if (owner == side)
                {
                    own->Add(piece.square);
                }
            }
        }
    }
}
} // namespace

void GeneratePieceMoves(const CMatch& match, int index, CMoveList* list)
{
    const int side = match.SideToMove();
    if (index >= 0 && index < PiecesPerSide)
    {
        SquareSet own;
        SquareSet occupied;
        Occupancy(match, side, &own, &occupied);
        PieceMoves(match, own, occupied, side, index, list);
    }
}

void GenerateMovesFor(const CMatch& match, int side, CMoveList* list)
{
    if (!IsSide(side))
    {
        return;
    }
    SquareSet own;
    SquareSet occupied;
    Occupancy(match, side, &own, &occupied);
    for (int index = 0; index < PiecesPerSide; ++index)
    {
        PieceMoves(match, own, occupied, side, index, list);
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

bool HasLegalMove(const CMatch& match, int side)
{
    if (!IsSide(side))
    {
        return false;
    }
    // Piece by piece, stopping at the first that can move: a side nearly
    // always has one among its first pieces.
    SquareSet own;
    SquareSet occupied;
    Occupancy(match, side, &own, &occupied);
    CMoveList list;
    for (int index = 0; index < PiecesPerSide && list.count == 0; ++index)
    {
        PieceMoves(match, own, occupied, side, index, &list);
    }
    return list.count > 0;
}

NoMoveOutcome ApplyNoMoveRule(CMatch* match)
{
    if (match->IsOver() || match->Move().moving)
    {
        return NoMoveOutcome::None;
    }
    const int side = match->SideToMove();
    if (HasLegalMove(*match, side))
    {
        return NoMoveOutcome::None;
    }
    if (HasLegalMove(*match, 1 - side))
    {
        match->PassTurn();
        return NoMoveOutcome::Passed;
    }
    match->NoMovesDraw();
    return NoMoveOutcome::Drawn;
}
