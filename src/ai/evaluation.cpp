// SPDX-License-Identifier: GPL-3.0-or-later
#include "ai/evaluation.h"

#include <cstdlib>

namespace
{
constexpr int DieValue = 100;
constexpr int KeyThreatCost = 400;    // the other side can win next move
constexpr int KeyAttackerCost = 60;   // each further piece that attacks the key
constexpr int CaptureChance = 70;     // of the best die the side to move attacks
constexpr int HangingCost = 25;       // each own die under attack
constexpr int KeyDistanceWeight = 12; // each square nearer the winning square
constexpr int MobilityWeight = 1;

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
    // Two masks, since shifting a 64-bit value by 64 or more is undefined.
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
    // Kept from call to call: a fresh list would clear its whole array at
    // every leaf of the search. One per thread, as the search's helpers run
    // beside it.
    thread_local CMoveList list;
    list.count = 0;
    GenerateMovesFor(match, side, &list);
    Reach reach;
    reach.moves = list.count;
    for (int i = 0; i < list.count; ++i)
    {
        const CMove& move = list.moves[i];
        reach.wins = reach.wins || move.wins;
        if (move.to < 64)
        {
            reach.targetsLow |= uint64_t{1} << move.to;
        }
        else
        {
            reach.targetsHigh = static_cast<uint8_t>(reach.targetsHigh | (1u << (move.to - 64)));
        }
        if (!move.captures)
        {
            continue;
        }
        if (IndexOfName(match.NameAt(move.to)) == KeyIndex)
        {
            ++reach.keyAttackers;
        }
        else
        {
            reach.bestCapture = DieValue;
        }
    }
    return reach;
}

int Evaluate(const CMatch& match)
{
    const int us = match.SideToMove();
    const int them = 1 - us;
    if (match.IsOver())
    {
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
    const Reach theirs = ReachOf(match, them);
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
