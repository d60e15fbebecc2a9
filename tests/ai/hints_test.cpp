// SPDX-License-Identifier: GPL-3.0-or-later
// The hint squares of the selected piece: the ends of its complete legal
// moves from where it stands, also with a move under way, kinds included.
#include "ai/hints.h"
#include "common/match_state.h"
#include "support/ai_positions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace
{
class Hints : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        matchSession.Begin(CMatch::Starting(RedSide), Person, Person, true, true);
        screen.mode = Playing;
    }
    void TearDown() override { ResetMatchState(); }

    // A person's commands for red: select piece `index`; step the selected
    // piece in `dir` (red's view).
    static StepRefusal RedSelects(int index)
    {
        return matchSession.Submit(
            {CommandKind::Select, CommandOrigin::Person, RedSide, index, NoStep});
    }
    static StepRefusal RedSteps(StepDir dir)
    {
        return matchSession.Submit({CommandKind::Step, CommandOrigin::Person, RedSide,
                                    matchSession.Match().Move().selected, dir});
    }
};

// The squares the generator's moves of `index` end on, for moves whose
// first steps (red's view) are `prefix`.
std::set<int> GeneratedEnds(const CMatch& match, int index, const std::vector<StepDir>& prefix = {})
{
    CMoveList list;
    GeneratePieceMoves(match, index, &list);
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
    const CMatch start = matchSession.Match();
    ASSERT_EQ(RedSelects(3), StepAllowed); // shows 6
    EXPECT_EQ(MarkedSquares(), GeneratedEnds(start, 3));
    ASSERT_FALSE(MarkedSquares().empty());

    // While the roll is shown and after it, the move keeps its direction and
    // its steps.
    ASSERT_EQ(RedSteps(NextRow), StepAllowed);
    ASSERT_TRUE(matchSession.Rolling());
    const std::set<int> rolling = MarkedSquares();
    EXPECT_EQ(rolling, GeneratedEnds(start, 3, {NextRow}));
    matchSession.RollFinished();
    EXPECT_EQ(MarkedSquares(), rolling);
    ASSERT_EQ(RedSteps(NextColumn), StepAllowed);
    matchSession.RollFinished();
    EXPECT_EQ(MarkedSquares(), GeneratedEnds(start, 3, {NextRow, NextColumn}));
}

TEST_F(Hints, CaptureAndWinAreMarkedApart)
{
    // Red's key beside green's starting square; a red die two steps from a
    // green die and from green's key.
    matchSession.Replace(ParsePosition({"...R.....", ".........", "...2.a...", "....G....",
                                        ".........", ".........", ".........", "........."},
                                       RedSide));
    MoveEnd ends[BoardSquares];

    ASSERT_EQ(RedSelects(KeyIndex), StepAllowed);
    ASSERT_TRUE(SelectedMoveEnds(ends));
    EXPECT_EQ(ends[GreenKeyStart], MoveEnd::Win);
    EXPECT_EQ(ends[GreenKeyStart - 2], MoveEnd::Plain);

    ASSERT_EQ(RedSelects(0), StepAllowed); // the die on square 48, showing 2
    ASSERT_TRUE(SelectedMoveEnds(ends));
    EXPECT_EQ(ends[40], MoveEnd::Win);     // green's key, around the corner
    EXPECT_EQ(ends[50], MoveEnd::Capture); // a green die, straight on
    EXPECT_EQ(ends[30], MoveEnd::Plain);   // two rows down
    EXPECT_EQ(ends[66], MoveEnd::None);    // red's own key
    EXPECT_EQ(ends[49], MoveEnd::None);    // one step only
}

TEST_F(Hints, NoneWithoutASelectionForASideNoPersonPlaysHereOrAfterAWin)
{
    MoveEnd ends[BoardSquares];
    EXPECT_FALSE(SelectedMoveEnds(ends));
    ASSERT_EQ(RedSelects(3), StepAllowed);
    EXPECT_TRUE(SelectedMoveEnds(ends));

    // The same match in a session with red played by the computer, or at
    // the other instance of a network game.
    const CMatch selected = matchSession.Match();
    CMatchSession other;
    other.Begin(selected, ComputerMedium, Person, true, true);
    EXPECT_FALSE(SelectedMoveEnds(other, ends));
    other.Begin(selected, Person, Person, false, true);
    EXPECT_FALSE(SelectedMoveEnds(other, ends));
    other.Begin(selected, Person, Person, true, true);
    EXPECT_TRUE(SelectedMoveEnds(other, ends));
    matchSession.Begin(selected, ComputerMedium, Person, true, true);
    EXPECT_FALSE(SelectedMoveEnds(ends));
    matchSession.Begin(selected, Person, Person, true, true);

    CMatch won = selected;
    won.SetWinner(GreenSide);
    matchSession.Replace(won);
    EXPECT_FALSE(SelectedMoveEnds(ends));
    for (MoveEnd end : ends)
    {
        EXPECT_EQ(end, MoveEnd::None);
    }
}
