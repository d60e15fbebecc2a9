// SPDX-License-Identifier: GPL-3.0-or-later
#include "ai/evaluation.h"

#include <cstdlib>
#include <vector>

namespace
{
constexpr int DieValue = 100;
constexpr int KeyThreatCost = 400;   // the other side can win next move
constexpr int KeyAttackerCost = 60;  // each further piece that attacks the key
constexpr int CaptureChance = 70;    // of the best die the side to move attacks
constexpr int HangingCost = 10;      // each own die under attack
constexpr int KeyDistanceWeight = 6; // each square nearer the winning square
constexpr int MobilityWeight = 2;
constexpr int MaxPathSteps = 6;
constexpr StepDir Directions[] = {NextRow, PrevRow, NextColumn, PrevColumn};

// A set of squares as two words: 0..63 and 64..71.
struct Squares
{
    uint64_t low = 0;
    uint64_t high = 0;

    void Add(int square)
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
    bool Has(int square) const
    {
        return square < 64 ? (low >> square) & 1u : (high >> (square - 64)) & 1u;
    }
};

// One path on an empty board: the squares it passes over, which must be
// free, and the square it ends on, as masks: squares 0..63 in words of
// their own, squares 64..71 in `high` (those passed over in the low byte,
// the end in the high byte), so that one test of each word tells whether
// the path is blocked.
struct Path
{
    uint64_t overLow;
    uint64_t toLow;
    uint16_t high;
    int16_t to;
};

// Every path of every length from every square, by the rules of a move: at
// most two straight segments, never straight back.
class Paths
{
  public:
    Paths()
    {
        for (int square = 0; square < BoardSquares; ++square)
        {
            for (int steps = 1; steps <= MaxPathSteps; ++steps)
            {
                begin[square][steps - 1] = static_cast<int>(paths.size());
                Walk(Squares{}, square, steps, NoStep, 0);
                end[square][steps - 1] = static_cast<int>(paths.size());
            }
        }
    }

    const Path* Begin(int square, int steps) const
    {
        return paths.data() + begin[square][steps - 1];
    }
    const Path* End(int square, int steps) const { return paths.data() + end[square][steps - 1]; }

  private:
    std::vector<Path> paths;
    int begin[BoardSquares][MaxPathSteps] = {};
    int end[BoardSquares][MaxPathSteps] = {};

    void Walk(Squares over, int square, int stepsLeft, StepDir last, int segments)
    {
        for (const StepDir d : Directions)
        {
            if ((segments >= 2 && d != last) || (last != NoStep && d == OppositeDir(last)))
            {
                continue;
            }
            const int target = StepTarget(square, d);
            if (target < 0)
            {
                continue;
            }
            const int nextSegments = segments + (last == NoStep || d != last ? 1 : 0);
            if (stepsLeft == 1)
            {
                Squares end;
                end.Add(target);
                paths.push_back({over.low, end.low,
                                 static_cast<uint16_t>(over.high | end.high << 8),
                                 static_cast<int16_t>(target)});
            }
            else
            {
                Squares further = over;
                further.Add(target);
                Walk(further, target, stepsLeft - 1, d, nextSegments);
            }
        }
    }
};

const Paths& PathTable()
{
    static const Paths table;
    return table;
}

int DistanceToWin(const CMatch& match, int side)
{
    const CPieceState& key = match.Piece(side, KeyIndex);
    if (key.captured)
    {
        return BoardRows + BoardColumns;
    }
    const int goal = WinningSquare(side);
    return std::abs(key.square / BoardColumns - goal / BoardColumns) +
           std::abs(key.square % BoardColumns - goal % BoardColumns);
}

int DiceOnBoard(const CMatch& match, int side)
{
    int count = 0;
    for (int index = 0; index < PiecesPerSide; ++index)
    {
        count += index != KeyIndex && !match.Piece(side, index).captured;
    }
    return count;
}

bool Targets(const Reach& reach, int square)
{
    return square < 64 ? (reach.targetsLow >> square) & 1u
                       : (reach.targetsHigh >> (square - 64)) & 1u;
}

// The own dice that the other side's moves end on.
int Hanging(const CMatch& match, int side, const Reach& otherReach)
{
    int count = 0;
    for (int index = 0; index < PiecesPerSide; ++index)
    {
        const CPieceState& piece = match.Piece(side, index);
        count += index != KeyIndex && !piece.captured && Targets(otherReach, piece.square);
    }
    return count;
}
} // namespace

Reach ReachOf(const CMatch& match, int side)
{
    Reach reach;
    if (match.IsOver() || !IsSide(side))
    {
        return reach;
    }
    Squares own;
    Squares opposing;
    for (int index = 0; index < PiecesPerSide; ++index)
    {
        const CPieceState& ours = match.Piece(side, index);
        if (!ours.captured && IsSquare(ours.square))
        {
            own.Add(ours.square);
        }
        const CPieceState& theirs = match.Piece(1 - side, index);
        if (!theirs.captured && IsSquare(theirs.square))
        {
            opposing.Add(theirs.square);
        }
    }
    const uint64_t occupiedLow = own.low | opposing.low;
    // Blocked: over an occupied square or onto an own one.
    const unsigned blockedHigh = static_cast<unsigned>((own.high | opposing.high) | own.high << 8);
    const unsigned opposingHigh = static_cast<unsigned>(opposing.high << 8);
    const CPieceState& otherKey = match.Piece(1 - side, KeyIndex);
    const int otherKeySquare = otherKey.captured ? -1 : otherKey.square;
    const int home = WinningSquare(side);
    const Paths& table = PathTable();
    uint64_t targetsLow = 0;
    unsigned targetsHigh = 0;
    for (int index = 0; index < PiecesPerSide; ++index)
    {
        const CPieceState& piece = match.Piece(side, index);
        const int steps = match.MovesAtSelection(side, index);
        if (piece.captured || !IsSquare(piece.square) || steps < 1 || steps > MaxPathSteps)
        {
            continue;
        }
        const Path* const last = table.End(piece.square, steps);
        for (const Path* path = table.Begin(piece.square, steps); path != last; ++path)
        {
            if (((path->overLow & occupiedLow) | (path->toLow & own.low) |
                 (path->high & blockedHigh)) != 0)
            {
                continue;
            }
            ++reach.moves;
            targetsLow |= path->toLow;
            targetsHigh |= path->high;
            if (((path->toLow & opposing.low) | (path->high & opposingHigh)) != 0)
            {
                if (path->to == otherKeySquare)
                {
                    ++reach.keyAttackers;
                    reach.wins = true;
                }
                else
                {
                    reach.bestCapture = DieValue;
                }
            }
            if (index == KeyIndex && path->to == home)
            {
                reach.wins = true; // home, with or without a die taken there
            }
        }
    }
    reach.targetsLow = targetsLow;
    reach.targetsHigh = static_cast<uint8_t>(targetsHigh >> 8);
    return reach;
}

int EvaluateWith(const CMatch& match, const Reach& ours, const Reach& theirs)
{
    const int us = match.SideToMove();
    const int them = 1 - us;
    int score = DieValue * (DiceOnBoard(match, us) - DiceOnBoard(match, them));
    if (theirs.wins)
    {
        score -= KeyThreatCost +
                 KeyAttackerCost * (theirs.keyAttackers > 1 ? theirs.keyAttackers - 1 : 0);
    }
    score += ours.bestCapture * CaptureChance / DieValue;
    score -= HangingCost * Hanging(match, us, theirs);
    score += KeyDistanceWeight * (DistanceToWin(match, them) - DistanceToWin(match, us));
    score += MobilityWeight * (ours.moves - theirs.moves);
    return score;
}

int Evaluate(const CMatch& match)
{
    const int us = match.SideToMove();
    if (match.IsOver())
    {
        if (match.IsDrawn())
        {
            return 0;
        }
        return match.Winner() == us ? WinScore : -WinScore;
    }
    const Reach ours = ReachOf(match, us);
    if (ours.wins)
    {
        return WinScore - 1; // made with the next move
    }
    if (ours.moves == 0)
    {
        return -WinScore + 1; // a side that cannot move can never move again
    }
    return EvaluateWith(match, ours, ReachOf(match, 1 - us));
}
