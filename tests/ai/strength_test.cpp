// SPDX-License-Identifier: GPL-3.0-or-later
// The strengths in seeded matches played to the end without a window, and in
// a table of positions where one move decides. The searches run on fixed
// depths and node budgets standing for the play budgets, so the figures are
// the same on every machine and in the sanitizer build.
#include "ai/search.h"
#include "support/ai_matches.h"
#include "support/ai_positions.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace
{
constexpr int Matches = 100;
constexpr int MaxPlies = 300;
constexpr int MatchThreads = 4;

SearchResult Easy(const CMatch& match, uint32_t seed)
{
    return EasyMove(match, seed);
}

// Hard and Medium as the tests play them: a fixed depth and a node budget.
SearchLimits TestLimits(Strength strength)
{
    SearchLimits limits;
    limits.maxDepth = strength == Strength::Hard ? 3 : 2;
    limits.maxNodes = strength == Strength::Hard ? 20000 : 4000;
    return limits;
}

SearchResult Hard(const CMatch& match, uint32_t seed)
{
    return ChooseMove(match, Strength::Hard, TestLimits(Strength::Hard), seed);
}
} // namespace

TEST(Strength, EasyBeatsAUniformlyRandomPlayer)
{
    const int won = MatchesWon(Easy, UniformRandomMove, Matches, MaxPlies, MatchThreads);
    std::printf("Easy won %d of %d against uniform random\n", won, Matches);
    EXPECT_GE(won, 95);
}

TEST(Strength, HardBeatsEasy)
{
    const int won = MatchesWon(Hard, Easy, Matches, MaxPlies, MatchThreads);
    std::printf("Hard won %d of %d against Easy\n", won, Matches);
    EXPECT_GE(won, 75);
}

namespace
{
// Whether the side to move could win with its next move.
bool CanWinAtOnce(const CMatch& match)
{
    CMoveList list;
    GenerateMoves(match, &list);
    for (int i = 0; i < list.count; ++i)
    {
        if (list.moves[i].wins)
        {
            return true;
        }
    }
    return false;
}

// Whether some move of the side to move leaves the other side no win at once.
bool SomeMoveSavesTheKey(const CMatch& match)
{
    CMoveList list;
    GenerateMoves(match, &list);
    for (int i = 0; i < list.count; ++i)
    {
        if (!CanWinAtOnce(AfterMove(match, list.moves[i])))
        {
            return true;
        }
    }
    return false;
}

struct Decider
{
    const char* name;
    Strength strength;
};
const Decider Strengths[] = {
    {"Easy", Strength::Easy}, {"Medium", Strength::Medium}, {"Hard", Strength::Hard}};

SearchResult Pick(const Decider& decider, const CMatch& match, uint32_t seed)
{
    return ChooseMove(match, decider.strength, TestLimits(decider.strength), seed);
}

struct TacticCase
{
    const char* name;
    std::vector<std::string> rows; // as ParsePosition reads them, green's home row on top
    int sideToMove;
};

// Every strength, with five seeds, finds a move in the case's position, and
// `good(move)` holds for each.
template <class Good> void EveryStrengthPicks(const TacticCase& c, const CMatch& match, Good good)
{
    for (const Decider& decider : Strengths)
    {
        for (uint32_t seed = 1; seed <= 5; ++seed)
        {
            const SearchResult result = Pick(decider, match, seed);
            ASSERT_TRUE(result.found) << c.name << ", " << decider.name << ", seed " << seed;
            EXPECT_TRUE(good(result.move)) << c.name << ", " << decider.name << ", seed " << seed;
        }
    }
}

// Each position has a move that wins at once, beside a capture of a die.
const TacticCase WinningPositions[] = {
    {"a red die takes green's key",
     {".........", ".........", ".........", "...G.....", ".........", "...2.a...", ".........",
      "R........"},
     RedSide},
    {"red's key walks home past a free die",
     {"...R.a...", "...3.....", ".........", ".........", ".........", ".........", "......G..",
      "........."},
     RedSide},
    {"a green die takes red's key",
     {"G........", ".........", "...b.1...", ".........", "...R.....", ".........", ".........",
      "........."},
     GreenSide},
    {"green's key walks home",
     {".........", ".........", ".........", ".........", ".........", ".........", "R...G....",
      "..1......"},
     GreenSide},
};

// In each, the other side can win at once, and some move prevents it.
const TacticCase ThreatenedPositions[] = {
    {"a green die two squares from red's key",
     {"....G....", ".........", ".........", ".........", ".........", "....b....", ".........",
      "....R...."},
     RedSide},
    {"a free green die to take, but the key is attacked",
     {"....G....", ".........", ".........", ".........", "......a..", "...b..1..", ".........",
      "...R....."},
     RedSide},
    {"red's key one step from green's home square",
     {"....R....", ".........", "...2.....", ".........", ".........", ".........", "..a......",
      "....G...."},
     GreenSide},
    {"two attackers: the key must step aside",
     {"....G....", ".........", ".........", "........1", ".........", "b........", ".........",
      "R.b......"},
     RedSide},
};
} // namespace

TEST(Strength, EveryStrengthTakesAWinInOneMove)
{
    for (const TacticCase& c : WinningPositions)
    {
        const CMatch match = ParsePosition(c.rows, c.sideToMove);
        ASSERT_TRUE(CanWinAtOnce(match)) << c.name;
        EveryStrengthPicks(c, match, [](const CMove& move) { return move.wins; });
    }
}

TEST(Strength, EveryStrengthKeepsItsKeyFromBeingLostInOneReply)
{
    for (const TacticCase& c : ThreatenedPositions)
    {
        const CMatch match = ParsePosition(c.rows, c.sideToMove);
        CMatch passed = match;
        passed.SetSideToMove(1 - c.sideToMove);
        ASSERT_TRUE(CanWinAtOnce(passed)) << c.name << ": the key is not threatened";
        ASSERT_TRUE(SomeMoveSavesTheKey(match)) << c.name << ": nothing saves the key";
        EveryStrengthPicks(c, match,
                           [&match](const CMove& move)
                           { return !CanWinAtOnce(AfterMove(match, move)); });
    }
}

TEST(Strength, TheSearchTriesEveryMoveAtTheRoot)
{
    // Red's key, attacked where it stands, can step out of reach only
    // backward: its second move in the generator's order. The three others
    // end beside a green die that shows 1.
    const CMatch match = ParsePosition({"....G....", ".........", "....b....", "...a.a...",
                                        "....R....", ".........", ".........", "........."},
                                       RedSide);
    CMoveList list;
    GenerateMoves(match, &list);
    ASSERT_EQ(list.count, 4);
    for (int i = 0; i < list.count; ++i)
    {
        ASSERT_FALSE(list.moves[i].captures || list.moves[i].wins);
        ASSERT_EQ(CanWinAtOnce(AfterMove(match, list.moves[i])), i != 1) << "move " << i;
    }
    for (const Decider& decider : Strengths)
    {
        for (const int threads : {1, 2})
        {
            SearchLimits limits = TestLimits(decider.strength);
            limits.threads = threads;
            const SearchResult result = ChooseMove(match, decider.strength, limits, 1);
            ASSERT_TRUE(result.found) << decider.name;
            EXPECT_EQ(result.move, list.moves[1]) << decider.name << ", " << threads << " threads";
        }
    }
}
