// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/game.h"
#include "match_fixture.h"
#include "render/camera.h"
#include "render/frame.h"

#include <gtest/gtest.h>

namespace
{
// Moves a side's piece to `from` and steps it one square toward the other
// side's home row (Up in the mover's own view). The piece must have exactly
// one move, so that this step is its last.
void LastStepForward(int side, PickName mover, SquareIndex from)
{
    // A failed ASSERT leaves only this helper, not the test that called it; the checks after the
    // call still run.
    CPlayer& player = players[side];
    CPiece* const piece = player.FindPiece(mover);
    ASSERT_NE(piece, nullptr);
    PutPiece(*piece, from);
    player.Select(mover);
    ASSERT_EQ(player.movesLeft, 1);
    // Directions are read in the mover's own view, so the same NextRow takes red from 58 to 67 and
    // green from 13 to 4.
    ASSERT_TRUE(game.Step(NextRow));
}
} // namespace

// Each side is tried with the other key away and at home. A key wins by arriving on the empty
// start, a die does not, and either wins by taking the key that stands there.
TEST(TurnFlow, VictoryGoesOnlyToATakenKeyOrAKeyOnTheOtherKeysStart)
{
    struct Case
    {
        const char* what;
        int side;
        PickName mover;
        SquareIndex from;
        bool otherKeyAway; // the other key stands off its starting square
        int winner;
    };
    const Case cases[] = {
        {"red key onto 67", RedSide, RedKeyName, 58, true, RedSide},
        {"green key onto 4", GreenSide, GreenKeyName, 13, true, GreenSide},
        {"red die onto 67", RedSide, 17, 58, true, NoWinner},
        {"green die onto 4", GreenSide, 263, 13, true, NoWinner},
        {"red die takes the green key", RedSide, 17, 58, false, RedSide},
        {"green die takes the red key", GreenSide, 263, 13, false, GreenSide},
        {"red key takes the green key", RedSide, RedKeyName, 58, false, RedSide},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        NewMatch(c.side);
        CPiece& otherKey = players[1 - c.side].pieces[KeyIndex];
        if (c.otherKeyAway)
        {
            // Square 40 lies on neither path, 58 to 67 or 13 to 4, so the step ends on an empty
            // square.
            PutPiece(otherKey, 40);
        }
        LastStepForward(c.side, c.mover, c.from);
        // The key is taken exactly when it was left at home, because the mover's target is that
        // key's starting square.
        EXPECT_EQ(otherKey.captured, !c.otherKeyAway);
        EXPECT_EQ(game.winner, c.winner);
        // A win freezes the turn: the winner stays the current player and the board does not start
        // to turn.
        EXPECT_EQ(game.currentPlayer, c.winner == NoWinner ? 1 - c.side : c.side);
        EXPECT_EQ(game.boardTurning, c.winner == NoWinner);
        EXPECT_EQ(players[c.side].selected, nullptr);
        EXPECT_FALSE(players[c.side].moving);
    }
}

// The same two-step move is played with and without the network setting; the turn must pass alike
// in both, and only the turning of the board may differ.
TEST(TurnFlow, TheTurnPassesAtTheLastStepAndTheBoardTurnsOnlyAtOneComputer)
{
    for (bool network : {false, true})
    {
        SCOPED_TRACE(network ? "network game" : "one computer");
        NewMatch();
        settings.networkGame = network;
        CPlayer& red = players[RedSide];
        CPiece& die = red.pieces[2]; // two moves
        red.Select(die.pickName);
        ASSERT_TRUE(game.Step(NextRow));
        EXPECT_EQ(game.currentPlayer, RedSide);
        EXPECT_FALSE(game.boardTurning);
        // A rolling piece accepts no further step, so the first roll has to end before the second
        // step is tried.
        FinishRoll(die);
        ASSERT_TRUE(game.Step(NextRow));
        // Checked before the last roll is finished: the turn passes when the step is accepted, not
        // when the piece comes to rest.
        EXPECT_EQ(game.currentPlayer, GreenSide);
        EXPECT_EQ(game.boardTurning, !network);
        EXPECT_EQ(red.selected, nullptr);
        EXPECT_FALSE(die.selected);
        EXPECT_FALSE(red.moving);
        EXPECT_EQ(die.rollDir, NextRow) << "the last roll goes on after the turn has passed";
        // The turn is already green's and green has selected nothing, so there is no step to take
        // back. The die went from 2 over 11 to 20, and the board must go on naming it there.
        game.UndoStep(false);
        EXPECT_EQ(game.board[20], die.pickName) << "the finished move cannot be taken back";

        // Green now moves; red's pieces are not its to select.
        players[GreenSide].Select(die.pickName);
        EXPECT_EQ(players[GreenSide].selected, nullptr);
        // Refused because green still has no piece selected after the failed selection above.
        EXPECT_FALSE(game.Step(NextRow));
    }
}

TEST(TurnFlow, AfterAWinNoStepOrUndoIsAccepted)
{
    NewMatch();
    // With green's key out of the way, red wins by reaching 67 and not by a capture.
    PutPiece(players[GreenSide].pieces[KeyIndex], 40);
    LastStepForward(RedSide, RedKeyName, 58);
    ASSERT_EQ(game.winner, RedSide);
    // Ends the roll first, so that the refusals below come from the win and not from a piece still
    // in motion.
    FinishRoll(players[RedSide].pieces[KeyIndex]);
    // Green is tried as well as red, although the current player stays red after the win.
    for (int side : {RedSide, GreenSide})
    {
        players[side].Select(players[side].pieces[3].pickName);
        EXPECT_FALSE(game.Step(NextRow));
        game.UndoStep(false);
        game.UndoStep(true);
    }
    EXPECT_EQ(game.board[67], RedKeyName);
    // Die 3 of red, whose name is 19, was selected in the loop and must not have left its square.
    EXPECT_EQ(game.board[3], 19);
    EXPECT_EQ(game.winner, RedSide);
    EXPECT_EQ(game.currentPlayer, RedSide);
}

TEST(TurnFlow, CameraAndLightStandBehindEachSide)
{
    struct Case
    {
        int side;
        Vec3 eye;
        float light[4];
    };
    // Between the sides only the sign of x changes, for the eye and for the light; height and z
    // stay the same.
    const Case cases[] = {
        {RedSide, {-52, 62, 0}, {40, 50, 30, 1}},
        {GreenSide, {52, 62, 0}, {-40, 50, 30, 1}},
    };
    // Starts with an eye, target and up vector that match neither case, so values left unset would
    // show.
    CCamera view({1, 2, 3}, {4, 5, 6}, {0, 0, 1});
    for (const Case& c : cases)
    {
        // The global points at a local of this test, so it must be null again before the test
        // returns.
        camera = &view;
        game.SetCameraForSide(c.side);
        EXPECT_EQ(view.eye.x, c.eye.x);
        EXPECT_EQ(view.eye.y, c.eye.y);
        EXPECT_EQ(view.eye.z, c.eye.z);
        // Adds the three coordinates to check in one line for a target at the origin; the starting
        // target would give 15.
        EXPECT_EQ(view.target.x + view.target.y + view.target.z, 0.0f);
        EXPECT_EQ(view.up.y, 1.0f);
        EXPECT_EQ(view.up.x + view.up.z, 0.0f);
        for (int i = 0; i < 4; ++i)
        {
            EXPECT_EQ(lightPosition[i], c.light[i]);
        }
        camera = nullptr; // the light is placed without a camera too
        // Cleared so that the value left by the call above cannot pass for one written by the next
        // call.
        lightPosition[0] = 0;
        game.SetCameraForSide(c.side);
        EXPECT_EQ(lightPosition[0], c.light[0]);
    }
    camera = nullptr;
}
