// SPDX-License-Identifier: GPL-3.0-or-later
// The generator against the match's own rules: from each position, every
// generated move is accepted step by step through Select and Step, ends the
// move, and leaves the match that playing it whole leaves; and the rules
// accept no complete move the generator lacks.
#include "game/move_gen.h"
#include "support/ai_positions.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <utility>

namespace
{
using MoveKey = std::pair<int, std::vector<StepDir>>; // piece index, path in red's view

// Both ways to the complete moves agree, path for path and match for match:
// stepping through the rules, and generating and playing whole.
void ExpectAgreement(const CMatch& match)
{
    std::map<MoveKey, CMatch> stepped;
    for (const SteppedMove& move : MovesThroughTheRules(match))
    {
        stepped.emplace(MoveKey{move.index, move.path}, move.after);
    }
    CMoveList list;
    GenerateMoves(match, &list);
    std::map<MoveKey, CMatch> generated;
    for (int i = 0; i < list.count; ++i)
    {
        const CMove& move = list.moves[i];
        const CMatch after = AfterMove(match, move);
        ASSERT_EQ(move.wins, after.Winner() == match.SideToMove());
        ASSERT_EQ(move.captures, match.NameAt(move.to) != EmptySquare);
        ASSERT_EQ(move.from, match.Piece(match.SideToMove(), move.index).square);
        ASSERT_TRUE(generated.emplace(MoveKey{move.index, PathOf(move)}, after).second)
            << "a path is generated twice";
    }
    ASSERT_EQ(generated.size(), stepped.size());
    for (const auto& [key, after] : stepped)
    {
        const auto found = generated.find(key);
        ASSERT_NE(found, generated.end())
            << "the rules accept a move of piece " << key.first << " the generator lacks";
        ASSERT_EQ(found->second, after) << "piece " << key.first;
        ASSERT_EQ(found->second.Hash(), after.Hash()) << "piece " << key.first;
    }
}

struct Case
{
    const char* name;
    std::vector<std::string> rows;
    int sideToMove;
    int moves; // -1: only agreement is checked
};

// Rows from green's home row (top) down to red's (bottom); digits red dice,
// a-f green dice by top face, R and G the keys. This one, both keys among a
// crowd of dice of both sides, is tried for either side to move.
const std::vector<std::string> CrowdedMiddle = {"....G....", "..abcde..", "..f1a2b..", "..3R456..",
                                                "...12....", ".........", ".........", "........."};

const Case Cases[] = {
    {"lone red key in a corner",
     {"G........", ".........", ".........", ".........", ".........", ".........", ".........",
      "R........"},
     RedSide,
     2},
    {"six-step die in the open",
     {"....G....", ".........", ".........", ".........", ".........", "....6....", ".........",
      "....R...."},
     RedSide,
     -1},
    {"die boxed in by its own side",
     {"....G....", ".........", ".........", ".........", ".........", "...161...", "...1R1...",
      "...111..."},
     RedSide,
     -1},
    {"take only on the last step",
     {"....G....", ".........", ".........", ".........", ".........", "...a.....", "...2.....",
      "....R...."},
     RedSide,
     -1},
    {"green key next to red's start",
     {"....g....", ".........", ".........", ".........", ".........", ".........", "....G....",
      "...1.1..R"},
     GreenSide,
     -1},
    {"red key one step from winning",
     {"a.bR..c.d", "e.f.G....", ".........", ".........", ".........", ".........", ".........",
      "12345612."},
     RedSide,
     -1},
    {"both keys under attack",
     {"...aGb...", "....1....", ".........", ".........", ".........", ".........", "....c....",
      "...2R3..."},
     RedSide,
     -1},
    {"crowded middle, green", CrowdedMiddle, GreenSide, -1},
    {"crowded middle, red", CrowdedMiddle, RedSide, -1},
};
} // namespace

TEST(MoveGenerator, AgreesWithTheRulesFromTheStart)
{
    for (int side = RedSide; side <= GreenSide; ++side)
    {
        SCOPED_TRACE(side);
        ASSERT_NO_FATAL_FAILURE(ExpectAgreement(CMatch::Starting(side)));
    }
}

TEST(MoveGenerator, AgreesWithTheRulesInATableOfPositions)
{
    for (const Case& c : Cases)
    {
        SCOPED_TRACE(c.name);
        const CMatch match = ParsePosition(c.rows, c.sideToMove);
        ASSERT_NO_FATAL_FAILURE(ExpectAgreement(match));
        if (c.moves >= 0)
        {
            CMoveList list;
            GenerateMoves(match, &list);
            EXPECT_EQ(list.count, c.moves);
        }
    }
}

TEST(MoveGenerator, FindsBothWaysOfWinning)
{
    // Red's key beside green's empty starting square, and a red die that can
    // take green's key with its last step.
    const CMatch match = ParsePosition({"...R.....", "...1G....", ".........", ".........",
                                        ".........", ".........", ".........", "........."},
                                       RedSide);
    CMoveList list;
    GenerateMoves(match, &list);
    int keyHome = 0;
    int keyTaken = 0;
    for (int i = 0; i < list.count; ++i)
    {
        const CMove& move = list.moves[i];
        keyHome += move.wins && move.index == KeyIndex && move.to == GreenKeyStart;
        keyTaken += move.wins && move.captures;
    }
    EXPECT_EQ(keyHome, 1);
    EXPECT_EQ(keyTaken, 1);
}

TEST(MoveGenerator, GeneratesNothingOnceWon)
{
    CMatch match = CMatch::Starting(RedSide);
    match.SetWinner(GreenSide);
    CMoveList list;
    GenerateMoves(match, &list);
    EXPECT_EQ(list.count, 0);
    GenerateMovesFor(match, GreenSide, &list);
    EXPECT_EQ(list.count, 0);
}

TEST(MoveGenerator, AgreesWithTheRulesInThousandsOfRandomPositions)
{
    std::mt19937 random(13);
    for (int i = 0; i < 3000; ++i)
    {
        SCOPED_TRACE(i);
        ASSERT_NO_FATAL_FAILURE(ExpectAgreement(RandomPosition(random)));
    }
}

TEST(MoveGenerator, GivesEitherSidesMovesAsIfItWereToMove)
{
    std::mt19937 random(29);
    for (int i = 0; i < 200; ++i)
    {
        SCOPED_TRACE(i);
        const CMatch match = RandomPosition(random);
        for (int side = RedSide; side <= GreenSide; ++side)
        {
            CMatch toMove = match;
            toMove.SetSideToMove(side);
            CMoveList expected;
            GenerateMoves(toMove, &expected);
            CMoveList list;
            GenerateMovesFor(match, side, &list);
            ASSERT_EQ(list.count, expected.count) << "side " << side;
            for (int m = 0; m < list.count; ++m)
            {
                ASSERT_EQ(list.moves[m], expected.moves[m]) << "side " << side << ", move " << m;
            }
        }
    }
}
