// SPDX-License-Identifier: GPL-3.0-or-later
// The generator against the game's own rules: from each position, every
// generated move is accepted step by step through Select and Step, ends the
// move, and leaves the position the generator says; and the game accepts no
// complete move the generator lacks.
#include "ai/move_gen.h"
#include "support/ai_positions.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <utility>

namespace
{
using MoveKey = std::pair<int, std::vector<StepDir>>; // piece index, path in red's view

class MoveGenerator : public ::testing::Test
{
  protected:
    void SetUp() override { NewMatch(); }
    // The match as the program starts: nothing on the board, the main menu.
    void TearDown() override
    {
        NewMatch();
        game.mode = MainMenu;
    }
};

// Both sides' complete moves agree, path for path and position for position.
void ExpectAgreement(const AiPosition& position)
{
    std::map<MoveKey, AiPosition> fromGame;
    for (const GameMove& move : MovesThroughTheGame(position))
    {
        fromGame[{move.index, move.path}] = move.after;
    }
    AiMoveList list;
    GenerateMoves(position, &list);
    std::map<MoveKey, AiPosition> generated;
    for (int i = 0; i < list.count; ++i)
    {
        const AiMove& move = list.moves[i];
        const AiPosition after = ApplyMove(position, move);
        ASSERT_EQ(move.wins, after.winner == position.sideToMove);
        ASSERT_EQ(move.captures, position.board[move.to] != 0);
        ASSERT_TRUE(generated.emplace(MoveKey{move.index, PathOf(move)}, after).second)
            << "a path is generated twice";
    }
    ASSERT_EQ(generated.size(), fromGame.size());
    for (const auto& [key, after] : fromGame)
    {
        const auto found = generated.find(key);
        ASSERT_NE(found, generated.end())
            << "the game accepts a move of piece " << key.first << " the generator lacks";
        ASSERT_EQ(found->second, after) << "piece " << key.first;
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

TEST_F(MoveGenerator, AgreesWithTheGameFromTheStart)
{
    for (int side = RedSide; side <= GreenSide; ++side)
    {
        SCOPED_TRACE(side);
        ASSERT_NO_FATAL_FAILURE(ExpectAgreement(StartPosition(side)));
    }
}

TEST_F(MoveGenerator, AgreesWithTheGameInATableOfPositions)
{
    for (const Case& c : Cases)
    {
        SCOPED_TRACE(c.name);
        const AiPosition position = ParsePosition(c.rows, c.sideToMove);
        ASSERT_NO_FATAL_FAILURE(ExpectAgreement(position));
        if (c.moves >= 0)
        {
            AiMoveList list;
            GenerateMoves(position, &list);
            EXPECT_EQ(list.count, c.moves);
        }
    }
}

TEST_F(MoveGenerator, FindsBothWaysOfWinning)
{
    // Red's key beside green's empty starting square, and a red die that can
    // take green's key with its last step.
    const AiPosition position = ParsePosition({"...R.....", "...1G....", ".........", ".........",
                                               ".........", ".........", ".........", "........."},
                                              RedSide);
    AiMoveList list;
    GenerateMoves(position, &list);
    int keyHome = 0;
    int keyTaken = 0;
    for (int i = 0; i < list.count; ++i)
    {
        const AiMove& move = list.moves[i];
        keyHome += move.wins && move.index == KeyIndex && move.to == GreenKeyStart;
        keyTaken += move.wins && move.captures;
    }
    EXPECT_EQ(keyHome, 1);
    EXPECT_EQ(keyTaken, 1);
}

TEST_F(MoveGenerator, GeneratesNothingOnceWon)
{
    AiPosition position = StartPosition();
    position.winner = GreenSide;
    AiMoveList list;
    GenerateMoves(position, &list);
    EXPECT_EQ(list.count, 0);
}

TEST_F(MoveGenerator, AgreesWithTheGameInThousandsOfRandomPositions)
{
    std::mt19937 random(13);
    for (int i = 0; i < 3000; ++i)
    {
        SCOPED_TRACE(i);
        ASSERT_NO_FATAL_FAILURE(ExpectAgreement(RandomPosition(random)));
    }
}
