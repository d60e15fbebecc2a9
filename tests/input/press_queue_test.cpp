// SPDX-License-Identifier: GPL-3.0-or-later
// Arrow presses during a roll wait and are played as each roll ends; a
// refused press says why and flashes the selector.
#include "input/press_queue.h"

#include "common/settings.h"
#include "game/game.h"
#include "game/player.h"
#include "input/screens_fixture.h"
#include "ui/feedback.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
constexpr PickName RedDie3 = RedPickBase + 3; // square 3, shows 6

class Presses : public Screens
{
  protected:
    void SetUp() override
    {
        Screens::SetUp();
        settings.networkGame = false;
        game.StartGame();
        ASSERT_EQ(game.mode, Playing);
        players[RedSide].Select(RedDie3);
    }

    void TearDown() override
    {
        settings = saved;
        Screens::TearDown();
    }

    const CSettings saved = settings;

    // What the frame loop does for the moving die: its roll ends, then the
    // oldest waiting press is played. Bounded by the steps a move can have.
    static void FinishRollsAndPlay()
    {
        for (int frame = 0; frame < 20; ++frame)
        {
            for (CPiece& piece : players[game.currentPlayer].pieces)
            {
                if (piece.rollDir != NoStep)
                {
                    piece.CommitRoll();
                    piece.rollDir = NoStep;
                }
            }
            PlayWaitingPresses();
        }
    }
};
} // namespace

TEST_F(Presses, ABurstDuringRollsPlaysEveryPressInOrder)
{
    CPlayer& red = players[RedSide];
    for (int key : {Key::Up, Key::Up, Key::Up, Key::Left, Key::Left})
    {
        Press(key); // the first starts a roll; the others come during it
    }
    EXPECT_EQ(red.stepCount, 1);
    EXPECT_EQ(WaitingPresses(), 4u);
    FinishRollsAndPlay();
    EXPECT_EQ(red.stepCount, 5);
    EXPECT_EQ(WaitingPresses(), 0u);
    EXPECT_EQ(red.pieces[3].square, 3 + 27 + 2); // three rows up, two columns on
    EXPECT_TRUE(feedback.notice.empty());
}

TEST_F(Presses, NoMorePressesWaitThanTheMoveHasStepsAndDeleteClearsThem)
{
    CPlayer& red = players[RedSide];
    red.movesLeft = 3;
    for (int i = 0; i < 6; ++i)
    {
        Press(Key::Up);
    }
    EXPECT_EQ(red.stepCount, 1);
    EXPECT_EQ(WaitingPresses(), 2u); // the steps the move has left
    Press(Key::Delete);
    EXPECT_EQ(WaitingPresses(), 0u);
    FinishRollsAndPlay();
    EXPECT_EQ(red.stepCount, 1);
}

TEST_F(Presses, AWaitingPressThatIsRefusedSaysWhyAndDropsTheRest)
{
    Press(Key::Up);
    Press(Key::Down); // straight back: refused when its turn comes
    Press(Key::Up);
    FinishRollsAndPlay();
    EXPECT_EQ(players[RedSide].stepCount, 1);
    EXPECT_EQ(WaitingPresses(), 0u);
    EXPECT_EQ(feedback.notice, StepRefusalText(RefusedReversal));
}

// Each refused step gives its reason, flashes the selector and changes
// nothing on the board.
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
        game.StartGame();
        players[RedSide].Select(RedDie3);
        // A green die two rows in front of red's die 3.
        CPiece& green = players[GreenSide].pieces[0];
        game.board[green.square] = EmptySquare;
        green.square = 21;
        game.board[21] = green.pickName;
        for (int key : c.before)
        {
            Press(key);
            FinishRollsAndPlay();
        }
        feedback.Clear();
        PickName board[BoardSquares];
        std::copy(game.board, game.board + BoardSquares, board);
        const int steps = players[RedSide].stepCount;

        Press(c.key);
        EXPECT_EQ(feedback.notice, c.reason);
        EXPECT_GT(feedback.FlashStrength(), 0.0f);
        EXPECT_EQ(players[RedSide].stepCount, steps);
        EXPECT_TRUE(std::equal(board, board + BoardSquares, game.board));
    }
}

TEST_F(Presses, PressesWithoutASelectionAfterAWinOrOnTheOtherMachineSayWhy)
{
    players[RedSide].ResetMoveState();
    Press(Key::Up);
    EXPECT_EQ(feedback.notice, "Click one of your dice first");

    players[RedSide].Select(RedDie3);
    game.winner = GreenSide;
    Press(Key::Up);
    EXPECT_EQ(feedback.notice, "The match is over");
    game.winner = NoWinner;

    settings.greenIsLocal = false;
    settings.playerNames[GreenSide] = "Brunhilde";
    game.currentPlayer = GreenSide;
    feedback.Clear();
    Press(Key::Up);
    EXPECT_EQ(feedback.notice, "Wait for Brunhilde's move");
    EXPECT_EQ(feedback.FlashStrength(), 0.0f);
}
