// SPDX-License-Identifier: GPL-3.0-or-later
// The parts the search stands on, over random positions: a move made and
// taken back on the one match, and the reach counted without a move list.
#include "ai/evaluation.h"
#include "support/ai_positions.h"

#include <gtest/gtest.h>

#include <random>

namespace
{
// Two checks, each setting a direct computation against a second route to the same answer. The
// first makes and takes back moves in place and compares with AfterMove on an untouched copy; the
// second compares ReachOf with the tally ListedReach builds from a generated list. The random
// generators have fixed seeds, so the position number in a failure message can be found again.
// Each test ends by checking that its sample held enough moves, captures or wins to mean
// something.
constexpr int Positions = 2000;

// The reach of `side` as the generator's list gives it.
Reach ListedReach(const CMatch& match, int side)
{
    CMoveList list;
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
            // Squares from 64 up go in the small field, counted from 64 again: square 70 sets bit
            // 6, which adds 64.
            reach.targetsHigh = static_cast<uint8_t>(reach.targetsHigh | 1u << (move.to - 64));
        }
        if (move.captures)
        {
            // The match has not been changed, so NameAt still gives the piece the move would take.
            if (IndexOfName(match.NameAt(move.to)) == KeyIndex)
            {
                ++reach.keyAttackers;
            }
            else
            {
                // Assigned, not added: two ordinary captures still give 100, and a capture of the
                // key alone leaves the field as it was.
                reach.bestCapture = 100;
            }
        }
    }
    return reach;
}
} // namespace

TEST(SearchParts, MakeIsPlayAndUnmakeRestoresTheMatchExactly)
{
    std::mt19937 random(29);
    int moves = 0;
    for (int p = 0; p < Positions; ++p)
    {
        CMatch match = RandomPosition(random);
        if (p % 3 == 0)
        {
            match.Select(static_cast<int>(random() % PiecesPerSide)); // a selection is kept too
        }
        const CMatch before = match;
        CMoveList list;
        // Listed once per position, so the later moves stay valid only because each Unmake
        // restores the match.
        GenerateMoves(match, &list);
        for (int i = 0; i < list.count; ++i)
        {
            const CMove& move = list.moves[i];
            CMatchUndo undo;
            match.Make(move, &undo);
            const CMatch played = AfterMove(before, move);
            ASSERT_EQ(match, played) << "position " << p << ", move " << i;
            ASSERT_EQ(match.Hash(), played.Hash());
            // Catches a wrong hash that Make and AfterMove would share.
            ASSERT_EQ(match.Hash(), ComputeMatchHash(match));
            match.Unmake(move, undo);
            ASSERT_EQ(match, before) << "position " << p << ", move " << i;
            ASSERT_EQ(match.Hash(), before.Hash());
            ++moves;
        }
    }
    // More than ten moves a position on average, so empty lists cannot pass unnoticed.
    EXPECT_GT(moves, Positions * 10);
}

TEST(SearchParts, TheReachCountsWhatTheGeneratorLists)
{
    std::mt19937 random(2029);
    int capturing = 0;
    int winning = 0;
    for (int p = 0; p < Positions; ++p)
    {
        const CMatch match = RandomPosition(random);
        for (int side = RedSide; side <= GreenSide; ++side)
        {
            const Reach listed = ListedReach(match, side);
            const Reach counted = ReachOf(match, side);
            ASSERT_EQ(counted.moves, listed.moves) << "position " << p << ", side " << side;
            ASSERT_EQ(counted.wins, listed.wins) << "position " << p << ", side " << side;
            ASSERT_EQ(counted.keyAttackers, listed.keyAttackers) << "position " << p;
            ASSERT_EQ(counted.bestCapture, listed.bestCapture) << "position " << p;
            ASSERT_EQ(counted.targetsLow, listed.targetsLow) << "position " << p;
            ASSERT_EQ(counted.targetsHigh, listed.targetsHigh) << "position " << p;
            // Counted once per side, so out of 4000 samples.
            capturing += listed.bestCapture > 0;
            winning += listed.wins;
        }
    }
    // The table reached positions with captures and with wins at once.
    EXPECT_GT(capturing, Positions / 10);
    EXPECT_GT(winning, Positions / 20);
}
