// SPDX-License-Identifier: GPL-3.0-or-later
// Random matches checked against the rules at every move: the generator's
// moves are exactly the complete moves that stepping allows, playing a move
// whole gives the same match as stepping it, taking steps back restores the
// match, and every position reached is sound.
#include "game/move_gen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

namespace
{
constexpr StepDir Dirs[] = {NextRow, PrevRow, NextColumn, PrevColumn};

struct Path
{
    int index;
    std::vector<StepDir> steps;
    bool operator==(const Path&) const = default;
    bool operator<(const Path& o) const
    {
        return index != o.index ? index < o.index : steps < o.steps;
    }
};

// Every complete move of the side to move, found by trying every step the
// rules accept; each partial move is also taken back step by step, which
// must restore the match exactly.
void StepEveryPath(const CMatch& match, const Path& path, std::vector<Path>* found)
{
    for (StepDir d : Dirs)
    {
        CMatch next = match;
        if (next.Step(d) != StepAllowed)
        {
            EXPECT_EQ(next, match) << "a refusal changes nothing";
            continue;
        }
        EXPECT_EQ(next.Soundness(), "");
        EXPECT_EQ(next.Hash(), ComputeMatchHash(next));
        Path longer = path;
        longer.steps.push_back(d);
        if (next.Move().selected < 0)
        {
            found->push_back(longer);
            continue;
        }
        CMatch back = next;
        ASSERT_TRUE(back.Undo());
        EXPECT_EQ(back, match) << "an undo restores the match";
        StepEveryPath(next, longer, found);
    }
}

Path PathOf(const CMove& move)
{
    Path path{move.index, {}};
    for (int k = 0; k < move.Steps(); ++k)
    {
        path.steps.push_back(move.StepAt(k));
    }
    return path;
}
} // namespace

TEST(RulesSoak, GeneratedMovesAreExactlyTheSteppedOnesAndPlayLikeThem)
{
    std::mt19937 random(20270103u);
    int positions = 0;
    for (int game = 0; game < 12; ++game)
    {
        CMatch match = CMatch::Starting(game % 2 == 0 ? RedSide : GreenSide);
        for (int ply = 0; ply < 80 && !match.IsOver(); ++ply, ++positions)
        {
            CMoveList list;
            GenerateMoves(match, &list);
            std::vector<Path> generated;
            for (int i = 0; i < list.count; ++i)
            {
                generated.push_back(PathOf(list.moves[i]));
            }
            std::vector<Path> stepped;
            for (int index = 0; index < PiecesPerSide; ++index)
            {
                CMatch selected = match;
                if (selected.Select(index))
                {
                    StepEveryPath(selected, {index, {}}, &stepped);
                }
            }
            std::sort(generated.begin(), generated.end());
            std::sort(stepped.begin(), stepped.end());
            ASSERT_EQ(generated, stepped) << "game " << game << " ply " << ply;
            if (list.count == 0)
            {
                break;
            }
            const CMove& move = list.moves[random() % list.count];
            CMatch whole = match;
            whole.Play(move);
            CMatch stepwise = match;
            ASSERT_TRUE(stepwise.Select(move.index));
            for (int k = 0; k < move.Steps(); ++k)
            {
                ASSERT_EQ(stepwise.Step(move.StepAt(k)), StepAllowed);
            }
            ASSERT_EQ(whole, stepwise);
            ASSERT_EQ(whole.Hash(), stepwise.Hash()) << "the incremental hash follows";
            EXPECT_EQ(whole.IsOver(), move.wins);
            EXPECT_EQ(whole.Soundness(), "");
            match = whole;
        }
    }
    EXPECT_GT(positions, 200);
}

TEST(RulesSoak, MoveEndsMarkWhereTheSelectedPiecesMovesEnd)
{
    CMatch match = CMatch::Starting(RedSide);
    ASSERT_TRUE(match.Select(3)); // six steps
    ASSERT_EQ(match.Step(NextRow), StepAllowed);
    MoveEnd ends[BoardSquares];
    MoveEnds(match, ends);
    int marked = 0;
    for (SquareIndex s = 0; s < BoardSquares; ++s)
    {
        marked += ends[s] != MoveEnd::None;
    }
    EXPECT_GT(marked, 0);
    EXPECT_EQ(ends[12], MoveEnd::None) << "the square it stands on is no end";
    CMatch none = CMatch::Starting(RedSide);
    MoveEnds(none, ends);
    EXPECT_TRUE(std::all_of(std::begin(ends), std::end(ends),
                            [](MoveEnd e) { return e == MoveEnd::None; }));
}
