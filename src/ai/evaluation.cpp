// SPDX-License-Identifier: GPL-3.0-or-later
#include "ai/evaluation.h"

#include "ai/move_gen.h"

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

int DistanceToWin(const AiPosition& position, int side)
{
    const AiPiece& key = KeyOf(position, side);
    if (key.square == OffBoard)
    {
        return BoardRows + BoardColumns;
    }
    const int goal = WinningSquare(side);
    return std::abs(key.square / BoardColumns - goal / BoardColumns) +
           std::abs(key.square % BoardColumns - goal % BoardColumns);
}

int DiceOnBoard(const AiPosition& position, int side)
{
    int count = 0;
    for (int index = 0; index < PiecesPerSide; ++index)
    {
        count += index != KeyIndex && position.pieces[side][index].square != OffBoard;
    }
    return count;
}

bool Targets(const Reach& reach, int square)
{
    return square < 64 ? (reach.targetsLow >> square) & 1u
                       : (reach.targetsHigh >> (square - 64)) & 1u;
}

// The own dice that the other side's moves end on.
int Hanging(const AiPosition& position, int side, const Reach& otherReach)
{
    int count = 0;
    for (int index = 0; index < PiecesPerSide; ++index)
    {
        const int square = position.pieces[side][index].square;
        count += index != KeyIndex && square != OffBoard && Targets(otherReach, square);
    }
    return count;
}
} // namespace

Reach ReachOf(const AiPosition& position, int side)
{
    AiPosition asMover = position;
    asMover.sideToMove = static_cast<int8_t>(side);
    AiMoveList list;
    GenerateMoves(asMover, &list);
    Reach reach;
    reach.moves = list.count;
    for (int i = 0; i < list.count; ++i)
    {
        const AiMove& move = list.moves[i];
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
        if (CellIndex(position.board[move.to]) == KeyIndex)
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

int Evaluate(const AiPosition& position)
{
    const int us = position.sideToMove;
    const int them = 1 - us;
    if (position.winner != NobodyWon)
    {
        return position.winner == us ? WinScore : -WinScore;
    }
    const Reach ours = ReachOf(position, us);
    if (ours.wins)
    {
        return WinScore - 1; // made with the next move
    }
    if (ours.moves == 0)
    {
        return -WinScore + 1; // a side that cannot move can never move again
    }
    const Reach theirs = ReachOf(position, them);
    int score = DieValue * (DiceOnBoard(position, us) - DiceOnBoard(position, them));
    if (theirs.wins)
    {
        score -= KeyThreatCost +
                 KeyAttackerCost * (theirs.keyAttackers > 1 ? theirs.keyAttackers - 1 : 0);
    }
    score += ours.bestCapture * CaptureChance / DieValue;
    score -= HangingCost * Hanging(position, us, theirs);
    score += KeyDistanceWeight * (DistanceToWin(position, them) - DistanceToWin(position, us));
    score += MobilityWeight * (ours.moves - theirs.moves);
    return score;
}
