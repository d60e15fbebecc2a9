// SPDX-License-Identifier: GPL-3.0-or-later
// Arrow presses during a roll wait and are played as each roll ends; a
// refused press says why and flashes the selector.
#include "input/press_queue.h"

#include "common/settings.h"
#include "input/key_dispatch.h"
#include "input/screens_fixture.h"
#include "ui/feedback.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
constexpr int RedDie3 = 3; // square 3, shows 6

class Presses : public Screens
{
  protected:
    void SetUp() override
    {
        Screens::SetUp();
        settings.networkGame = false;
        StartGame();
        ASSERT_EQ(screen.mode, Playing);
        ASSERT_EQ(SelectPiece(RedDie3), StepAllowed);
    }

    void TearDown() override
    {
        settings = saved;
        Screens::TearDown();
    }

    const CSettings saved = settings;

    static const CMoveState& RedMove() { return matchSession.Match().Move(); }

    // What the frame loop does for the moving die: its roll ends in the
    // update step, then the oldest waiting press is played in the next
    // pass. Bounded by the steps a move can have.
    static void FinishRollsAndPlay()
    {
        for (int frame = 0; frame < 20; ++frame)
        {
            FinishRolls();
            PlayWaitingPresses();
        }
    }
};
} // namespace

TEST_F(Presses, ABurstDuringRollsPlaysEveryPressInOrder)
{
    for (int key : {Key::Up, Key::Up, Key::Up, Key::Left, Key::Left})
    {
        Press(key); // the first starts a roll; the others come during it
    }
    EXPECT_EQ(RedMove().stepCount, 1);
    EXPECT_EQ(WaitingPresses(), 4u);
    FinishRollsAndPlay();
    EXPECT_EQ(RedMove().stepCount, 5);
    EXPECT_EQ(WaitingPresses(), 0u);
    // Three rows up, two columns on.
    EXPECT_EQ(matchSession.Match().Piece(RedSide, RedDie3).square, 3 + 27 + 2);
    EXPECT_TRUE(feedback.notice.empty());
}

TEST_F(Presses, NoMorePressesWaitThanTheMoveHasStepsAndDeleteClearsThem)
{
    ReplaceMatch(
        [](CMatch& match)
        {
            CMoveState move = match.Move();
            move.movesLeft = 3;
            match.SetMove(move);
        });
    for (int i = 0; i < 6; ++i)
    {
        Press(Key::Up);
    }
    EXPECT_EQ(RedMove().stepCount, 1);
    EXPECT_EQ(WaitingPresses(), 2u); // the steps the move has left
    Press(Key::Delete);
    EXPECT_EQ(WaitingPresses(), 0u);
    FinishRollsAndPlay();
    EXPECT_EQ(RedMove().stepCount, 1);
}

TEST_F(Presses, AWaitingPressThatIsRefusedSaysWhyAndDropsTheRest)
{
    Press(Key::Up);
    Press(Key::Down); // straight back: refused when its turn comes
    Press(Key::Up);
    FinishRollsAndPlay();
    EXPECT_EQ(RedMove().stepCount, 1);
    EXPECT_EQ(WaitingPresses(), 0u);
    EXPECT_EQ(feedback.notice, StepRefusalText(RefusedReversal));
}

// Each refused step gives its reason, flashes the selector and changes
// nothing in the match.
TEST_F(Presses, EachRefusedStepGivesItsReason)
{
    struct Case
    {
        const char* what;
        std::vector<int> before; // accepted presses first, each roll ended
        int key;
        std::string reason;
    };
    const Case cases[] = {
        {"off the board", {}, Key::Down, "That is the edge of the board"},
        {"into its own key", {}, Key::Left, "A piece is in the way"},
        {"straight back",
         {Key::Up},
         Key::Down,
         "A die cannot go straight back (Delete takes a step back)"},
        {"a third segment", {Key::Up, Key::Left}, Key::Up, "A move may turn only once"},
        {"a capture before the last step", {Key::Up}, Key::Up, "A capture must be the last step"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        StartGame();
        // A green die two rows in front of red's die 3.
        ReplaceMatch(
            [](CMatch& match)
            {
                CPieceState green = match.Piece(GreenSide, 0);
                green.square = 21;
                match.SetPiece(GreenSide, 0, green);
            });
        ASSERT_EQ(SelectPiece(RedDie3), StepAllowed);
        for (int key : c.before)
        {
            Press(key);
            FinishRollsAndPlay();
        }
        feedback.Clear();
        const CMatch before = matchSession.Match();

        Press(c.key);
        EXPECT_EQ(feedback.notice, c.reason);
        EXPECT_GT(feedback.FlashStrength(), 0.0f);
        EXPECT_EQ(matchSession.Match(), before);
    }
}

TEST_F(Presses, PressesWithoutASelectionAfterAWinOrOnTheOtherMachineSayWhy)
{
    ReplaceMatch([](CMatch& match) { match.SetMove(CMoveState{}); });
    Press(Key::Up);
    EXPECT_EQ(feedback.notice, "Click one of your dice first");

    ASSERT_EQ(SelectPiece(RedDie3), StepAllowed);
    ReplaceMatch([](CMatch& match) { match.SetWinner(GreenSide); });
    Press(Key::Up);
    EXPECT_EQ(feedback.notice, "The match is over");

    // Green played at the other machine, and to move.
    settings.greenIsLocal = false;
    settings.playerNames[GreenSide] = "Brunhilde";
    matchSession.Begin(CMatch::Starting(GreenSide), Person, Person, true, false);
    feedback.Clear();
    Press(Key::Up);
    EXPECT_EQ(feedback.notice, "Wait for Brunhilde's move");
    EXPECT_EQ(feedback.FlashStrength(), 0.0f);
}

// The last step of a move passes the turn while its die still rolls: a
// press for the side now to move, which has selected nothing, is told so.
TEST_F(Presses, APressDuringTheRollThatEndedTheMoveAsksForASelection)
{
    ASSERT_EQ(SelectPiece(KeyIndex), StepAllowed);
    Press(Key::Up); // the key's one step: green to move
    ASSERT_EQ(matchSession.Match().SideToMove(), GreenSide);
    ASSERT_TRUE(matchSession.Rolling());
    Press(Key::Up);
    EXPECT_EQ(feedback.notice, "Click one of your dice first");
    EXPECT_EQ(WaitingPresses(), 0u);
}

// Every press that cannot move says why: Delete with nothing to take back,
// Delete or an arrow during the other machine's turn, a key for the side
// the computer plays (the computer is held back here, so that its side
// stays to move).
TEST_F(Presses, EveryPressThatCannotMoveSaysWhy)
{
    settings.playerNames[GreenSide] = "Brunhilde";
    struct Case
    {
        const char* what;
        bool greenHere;
        SidePlayer green;
        int key;
        std::string said;
    };
    const Case cases[] = {
        {"nothing to take back", true, Person, Key::Delete, NothingToUndoText},
        {"Delete, the other machine's turn", false, Person, Key::Delete,
         "Wait for Brunhilde's move"},
        {"an arrow, the other machine's turn", false, Person, Key::Left,
         "Wait for Brunhilde's move"},
        {"Delete, the computer's turn", true, ComputerEasy, Key::Delete,
         "The computer plays Brunhilde: wait for its move"},
        {"an arrow, the computer's turn", true, ComputerEasy, Key::Up,
         "The computer plays Brunhilde: wait for its move"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        const int mover =
            c.key == Key::Delete && c.greenHere && c.green == Person ? RedSide : GreenSide;
        matchSession.Begin(CMatch::Starting(mover), Person, c.green, true, c.greenHere);
        if (mover == RedSide)
        {
            ASSERT_EQ(SelectPiece(RedDie3), StepAllowed);
        }
        feedback.Clear();
        const CMatch before = matchSession.Match();
        Press(c.key);
        EXPECT_EQ(feedback.notice, c.said);
        EXPECT_EQ(matchSession.Match(), before);
    }
    // A click on the board during the other machine's turn says the same.
    matchSession.Begin(CMatch::Starting(GreenSide), Person, Person, true, false);
    feedback.Clear();
    OnLeftClick(5, 5);
    EXPECT_EQ(feedback.notice, "Wait for Brunhilde's move");
}
