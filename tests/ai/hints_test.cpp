// SPDX-License-Identifier: GPL-3.0-or-later
// The hint squares of the selected piece: the ends of its complete legal
// moves from where it stands, also with a move under way, kinds included.
#include "ai/hints.h"
#include "support/ai_positions.h"

#include <gtest/gtest.h>

#include <set>

namespace
{
class Hints : public ::testing::Test
{
  protected:
    void SetUp() override { NewMatch(); }
    void TearDown() override
    {
        settings = CSettings();
        NewMatch();
        game.mode = MainMenu;
    }
};

// The squares the generator's moves of `index` end on, for moves whose
// first steps (red's view) are `prefix`.
std::set<int> GeneratedEnds(const AiPosition& position, int index,
                            const std::vector<StepDir>& prefix = {})
{
    AiMoveList list;
    GeneratePieceMoves(position, index, &list);
    std::set<int> ends;
    for (int i = 0; i < list.count; ++i)
    {
        const std::vector<StepDir> path = PathOf(list.moves[i]);
        if (std::equal(prefix.begin(), prefix.end(), path.begin()))
        {
            ends.insert(list.moves[i].to);
        }
    }
    return ends;
}

std::set<int> MarkedSquares()
{
    MoveEnd ends[BoardSquares];
    SelectedMoveEnds(ends);
    std::set<int> marked;
    for (int s = 0; s < BoardSquares; ++s)
    {
        if (ends[s] != MoveEnd::None)
        {
            marked.insert(s);
        }
    }
    return marked;
}
} // namespace

TEST_F(Hints, MarkTheEndsOfTheSelectedPiecesMovesBeforeAndDuringTheMove)
{
    const AiPosition start = StartPosition();
    CPlayer& red = players[RedSide];
    red.Select(red.pieces[3].pickName); // shows 6
    EXPECT_EQ(MarkedSquares(), GeneratedEnds(start, 3));
    ASSERT_FALSE(MarkedSquares().empty());

    // Mid-roll and after it, the move keeps its direction and its steps.
    ASSERT_TRUE(game.Step(NextRow));
    const std::set<int> rolling = MarkedSquares();
    EXPECT_EQ(rolling, GeneratedEnds(start, 3, {NextRow}));
    FinishRoll(red.pieces[3]);
    EXPECT_EQ(MarkedSquares(), rolling);
    ASSERT_TRUE(game.Step(NextColumn));
    FinishRoll(red.pieces[3]);
    EXPECT_EQ(MarkedSquares(), GeneratedEnds(start, 3, {NextRow, NextColumn}));
}

TEST_F(Hints, CaptureAndWinAreMarkedApart)
{
    // Red's key beside green's starting square; a red die two steps from a
    // green die and from green's key.
    LoadIntoMatch(ParsePosition({"...R.....", ".........", "...2.a...", "....G....", ".........",
                                 ".........", ".........", "........."},
                                RedSide));
    CPlayer& red = players[RedSide];
    MoveEnd ends[BoardSquares];

    red.Select(red.pieces[KeyIndex].pickName);
    ASSERT_TRUE(SelectedMoveEnds(ends));
    EXPECT_EQ(ends[GreenKeyStart], MoveEnd::Win);
    EXPECT_EQ(ends[GreenKeyStart - 2], MoveEnd::Plain);

    red.Select(red.pieces[0].pickName); // the die on square 48, showing 2
    ASSERT_TRUE(SelectedMoveEnds(ends));
    EXPECT_EQ(ends[40], MoveEnd::Win);     // green's key, around the corner
    EXPECT_EQ(ends[50], MoveEnd::Capture); // a green die, straight on
    EXPECT_EQ(ends[30], MoveEnd::Plain);   // two rows down
    EXPECT_EQ(ends[66], MoveEnd::None);    // red's own key
    EXPECT_EQ(ends[49], MoveEnd::None);    // one step only
}

TEST_F(Hints, NoneWithoutASelectionForTheComputerOrAfterAWin)
{
    MoveEnd ends[BoardSquares];
    EXPECT_FALSE(SelectedMoveEnds(ends));
    CPlayer& red = players[RedSide];
    red.Select(red.pieces[3].pickName);
    EXPECT_TRUE(SelectedMoveEnds(ends));

    game.playedBy[RedSide] = ComputerMedium;
    EXPECT_FALSE(SelectedMoveEnds(ends));
    game.playedBy[RedSide] = Person;

    game.winner = GreenSide;
    EXPECT_FALSE(SelectedMoveEnds(ends));
    for (MoveEnd end : ends)
    {
        EXPECT_EQ(end, MoveEnd::None);
    }
}
