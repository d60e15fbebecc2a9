// SPDX-License-Identifier: GPL-3.0-or-later
// The match's animation on its own, without drawing: a roll takes its time
// and then lets the session take the next step, a taken piece waits for the
// piece that takes it and then sinks, the board turns between the turns of
// two people at one computer, a replaced match puts everything at rest, and
// the selector drifts while a piece is selected.
#include "common/board_geometry.h"
#include "common/match_state.h"
#include "common/settings.h"
#include "render/camera.h"
#include "render/match_animation.h"
#include "render/piece_draw.h"
#include "render/view_placement.h"
#include "support/match_steps.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
// People on both sides at one computer, red to move, nothing shown moving.
void BeginLocalMatch(const CMatch& start = CMatch::Starting(RedSide))
{
    matchSession.Begin(start, Person, Person, true, true);
    matchAnimation.Reset();
    matchAnimation.Update(0.0f, matchSession);
}

CPiecePose Pose(int side, int index)
{
    return PoseOf({matchSession, matchAnimation}, side, index);
}

// Red's die 3 in front of green's die 0, moved to square 12, with one step
// left: the step takes it and ends red's turn.
CMatch CaptureAhead()
{
    CMatch match = CMatch::Starting(RedSide);
    CPieceState taken = match.Piece(GreenSide, 0);
    taken.square = 12;
    match.SetPiece(GreenSide, 0, taken);
    match.Select(3);
    CMoveState move = match.Move();
    move.movesLeft = 1;
    match.SetMove(move);
    return match;
}

void Update(float seconds)
{
    matchAnimation.Update(seconds, matchSession);
}
} // namespace

struct RollTiming
{
    float frameSeconds;
    int updatesToEnd;
};

class RollTakesItsTime : public testing::TestWithParam<RollTiming>
{
};

// A roll takes 0.6 s of updates whatever the frame time and ends once; the
// tilt shown before its end stays at most 89 degrees, from the square and in
// the faces the die left, and the session takes the next step only after it.
TEST_P(RollTakesItsTime, EndsAfterSixTenthsOfASecondAndThenLetsTheNextStepThrough)
{
    const RollTiming timing = GetParam();
    BeginLocalMatch();
    ASSERT_EQ(SelectPiece(0), StepAllowed);
    const CDieOrientation before = matchSession.Match().Piece(RedSide, 0).faces;
    ASSERT_EQ(StepPiece(NextRow), StepAllowed);
    EXPECT_EQ(StepPiece(NextRow), RefusedRolling);
    int updates = 0;
    while (matchSession.Rolling() && updates < 1000)
    {
        Update(timing.frameSeconds);
        ++updates;
        if (matchSession.Rolling())
        {
            const CPiecePose pose = Pose(RedSide, 0);
            EXPECT_EQ(pose.rollDir, NextRow);
            EXPECT_LE(pose.rollDegrees, RollCommitDegrees);
            EXPECT_FLOAT_EQ(pose.centre.x, RowZeroX);
            EXPECT_EQ(pose.faces, before);
        }
    }
    EXPECT_EQ(updates, timing.updatesToEnd);
    EXPECT_TRUE(matchAnimation.AtRest());
    const CPiecePose rest = Pose(RedSide, 0);
    EXPECT_EQ(rest.rollDir, NoStep);
    EXPECT_FLOAT_EQ(rest.centre.x, -13.75f);
    EXPECT_EQ(rest.faces.TopFace(), 3); // the face that looked toward -x comes up
    Update(timing.frameSeconds);        // at rest: nothing more happens
    EXPECT_EQ(Pose(RedSide, 0), rest);
    EXPECT_EQ(StepPiece(NextRow), StepAllowed);
}

INSTANTIATE_TEST_SUITE_P(FrameTimes, RollTakesItsTime,
                         testing::Values(RollTiming{0.1f, 6}, RollTiming{0.01f, 60},
                                         RollTiming{1.0f / 60.0f, 36}, RollTiming{0.7f, 1}),
                         [](const testing::TestParamInfo<RollTiming>& info)
                         { return std::to_string(info.param.updatesToEnd) + "_updates"; });

// An undo rolls the die back from the square it stands on.
TEST(MatchAnimation, AnUndoRollsBackFromTheSquareTheDieLeft)
{
    BeginLocalMatch();
    SelectPiece(3);
    ASSERT_EQ(StepAllRolled({NextRow}), 1);
    const CDieOrientation rolled = matchSession.Match().Piece(RedSide, 3).faces;
    ASSERT_EQ(matchSession.Submit({CommandKind::Undo, CommandOrigin::Person, RedSide, 3, NoStep}),
              StepAllowed);
    Update(0.1f);
    const CPiecePose pose = Pose(RedSide, 3);
    EXPECT_EQ(pose.rollDir, PrevRow);
    EXPECT_FLOAT_EQ(pose.centre.x, SquareCentre(12).x);
    EXPECT_EQ(pose.faces, rolled);
    ASSERT_TRUE(FinishRolls());
    EXPECT_FLOAT_EQ(Pose(RedSide, 3).centre.x, SquareCentre(3).x);
}

// The taken piece stands while the attacker rolls onto it, starts sinking in
// the frame after the roll has ended, is gone 0.6 s later; the board waits
// for the sink, then turns toward green, and the camera has come back
// behind the view side.
TEST(MatchAnimation, ATakenPieceSinksOnceTheAttackerArrivesAndTheBoardTurnsAfter)
{
    BeginLocalMatch(CaptureAhead());
    camera = new CCamera({0, 0, 20}, {0, 0, 0}, {0, 1, 0});
    PlaceViewForSide(RedSide);
    camera->Set({5, 5, 5}, {0, 0, 0}, {0, 1, 0}); // flown elsewhere
    ASSERT_EQ(StepPiece(NextRow), StepAllowed);
    ASSERT_TRUE(matchSession.Match().Piece(GreenSide, 0).captured);
    Update(0.05f);
    EXPECT_FLOAT_EQ(camera->eye.x, ViewEyes[RedSide].x) << "back behind the view side";
    EXPECT_TRUE(matchAnimation.BoardTurning());
    EXPECT_TRUE(matchAnimation.TakenPieceShows(GreenSide, 0));
    EXPECT_TRUE(Pose(GreenSide, 0).shows);
    int updates = 1;
    while (matchSession.Rolling() && updates < 100)
    {
        EXPECT_EQ(matchAnimation.Sink(GreenSide, 0), 0.0f) << "the attacker still rolls";
        Update(0.05f);
        ++updates;
    }
    EXPECT_EQ(updates, 12); // 7.5 degrees a frame
    EXPECT_EQ(matchAnimation.Sink(GreenSide, 0), 0.0f) << "sinks from the next frame on";
    updates = 0;
    while (matchAnimation.Sink(GreenSide, 0) < 1.0f && updates < 100)
    {
        EXPECT_EQ(matchAnimation.Board().turnAngle, 0.0) << "the board waits for the sink";
        Update(0.05f);
        ++updates;
    }
    EXPECT_NEAR(updates, 12, 1) << "0.6 s";
    EXPECT_FALSE(matchAnimation.TakenPieceShows(GreenSide, 0));
    EXPECT_FALSE(Pose(GreenSide, 0).shows);
    EXPECT_GT(matchAnimation.Board().turnAngle, 0.0) << "in the update that ends the sink";
    EXPECT_TRUE(matchAnimation.InMotion());
    EXPECT_TRUE(SettleAnimation());
    EXPECT_EQ(matchAnimation.BoardAngle(), 180.0f);
    EXPECT_FALSE(matchAnimation.InMotion());
    delete camera;
    camera = nullptr;
}

// The board turns when the turn passes at one computer with a person on
// each side, and not with the computer on a side, in a network game, nor
// after the winning move.
TEST(MatchAnimation, TheBoardTurnsOnlyBetweenTwoPeopleAtOneComputer)
{
    struct Case
    {
        const char* match;
        SidePlayer green;
        bool network;
        bool winning;
        bool turns;
    };
    const Case cases[] = {
        {"two people", Person, false, false, true},
        {"the computer on green", ComputerMedium, false, false, false},
        {"a network game", Person, true, false, false},
        {"the winning move", Person, false, true, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.match);
        CMatch start = CMatch::Starting(RedSide);
        if (c.winning)
        {
            // Red's key one row before green's key start.
            CPieceState key = start.Piece(RedSide, KeyIndex);
            key.square = WinningSquare(RedSide) - BoardColumns;
            start.SetPiece(RedSide, KeyIndex, key);
            CPieceState greenKey = start.Piece(GreenSide, KeyIndex);
            greenKey.square = 40;
            start.SetPiece(GreenSide, KeyIndex, greenKey);
        }
        settings.networkGame = c.network;
        matchSession.Begin(start, Person, c.green, true, !c.network);
        matchAnimation.Reset();
        SelectPiece(KeyIndex);
        ASSERT_EQ(StepPiece(NextRow), StepAllowed);
        EXPECT_EQ(matchSession.Match().IsOver(), c.winning);
        Update(0.05f);
        EXPECT_EQ(matchAnimation.BoardTurning(), c.turns);
        SettleAnimation();
        EXPECT_EQ(matchAnimation.BoardAngle(), c.turns ? 180.0f : 0.0f);
        settings.networkGame = false;
    }
}

// A replaced match (a new one, a position taken over) stops the roll under
// way and takes every taken piece from sight; the session takes a step at
// once.
TEST(MatchAnimation, AReplacedMatchPutsEveryPieceAtRestWhereItStands)
{
    BeginLocalMatch(CaptureAhead());
    ASSERT_EQ(StepPiece(NextRow), StepAllowed);
    Update(0.3f);
    ASSERT_FALSE(matchAnimation.AtRest());
    const CMatch taken = matchSession.Match();
    matchSession.Replace(taken);
    EXPECT_FALSE(matchSession.Rolling());
    Update(0.0f);
    EXPECT_TRUE(matchAnimation.AtRest());
    EXPECT_FLOAT_EQ(Pose(RedSide, 3).centre.x, SquareCentre(12).x);
    EXPECT_FALSE(Pose(GreenSide, 0).shows);
}

// The selector's glow drifts only while a piece is selected, by the frame
// time, and wraps past 10.
TEST(MatchAnimation, TheSelectorDriftsOnlyOnASelectedPieceAndWraps)
{
    BeginLocalMatch();
    Update(50.0f); // 5 units an update
    EXPECT_EQ(matchAnimation.SelectorScroll(), 0.0f);
    SelectPiece(3);
    Update(50.0f);
    Update(50.0f);
    EXPECT_EQ(matchAnimation.SelectorScroll(), 10.0f); // exactly 10 stays
    Update(50.0f);                                     // passes 10: wraps
    EXPECT_EQ(matchAnimation.SelectorScroll(), 0.0f);
    matchAnimation.Reset();
    Update(50.0f);
    EXPECT_EQ(matchAnimation.SelectorScroll(), 5.0f) << "a reset leaves the drift";
}

namespace
{
// Turns until the board comes to rest, one frame of `seconds` at a time.
int FramesToRest(CBoardTurn& board, float seconds)
{
    int frames = 0;
    while (board.turning && frames < 10000)
    {
        board.Advance(seconds);
        ++frames;
    }
    return frames;
}
} // namespace

TEST(BoardTurn, HalfTurnTakesTwoSecondsAndAlternates)
{
    // 0.25 s frames meet 180 exactly after eight frames: exactly 180 keeps
    // turning, the ninth frame passes it and ends the turn.
    CBoardTurn board;
    board.turning = true;
    EXPECT_EQ(FramesToRest(board, 0.25f), 9);
    EXPECT_EQ(board.turnAngle, 180.0);
    EXPECT_EQ(board.restAngle, 180.0);
    EXPECT_EQ(board.turnSign, -1.0);

    board.turning = true;
    board.Advance(0.5f);
    EXPECT_EQ(board.turnAngle, 135.0); // back the other way
    EXPECT_EQ(board.restAngle, 180.0);
    EXPECT_EQ(board.Angle(), 135.0f);
    EXPECT_EQ(FramesToRest(board, 0.5f), 4);
    EXPECT_EQ(board.turnAngle, 0.0);
    EXPECT_EQ(board.restAngle, 0.0);
    EXPECT_EQ(board.turnSign, 1.0);
}

TEST(BoardTurn, LongFrameClampsAtOnce)
{
    CBoardTurn board;
    board.turning = true;
    board.Advance(3.0f);
    EXPECT_FALSE(board.turning);
    EXPECT_EQ(board.turnAngle, 180.0);
    board.turning = true;
    board.Advance(100.0f);
    EXPECT_FALSE(board.turning);
    EXPECT_EQ(board.turnAngle, 0.0);
    board.Advance(1.0f); // at rest it stays
    EXPECT_EQ(board.Angle(), 0.0f);
}

// The turn moves in the update after the frame it starts in, by that
// frame's time: a frame shows the board as the frame before left it.
TEST(MatchAnimation, TheTurnMovesByThePreviousFramesTime)
{
    BeginLocalMatch();
    CBoardTurn turning;
    turning.turning = true;
    matchAnimation.PlaceBoard(turning);
    Update(0.5f);
    EXPECT_EQ(matchAnimation.Board().turnAngle, 0.0);
    Update(0.25f);
    EXPECT_EQ(matchAnimation.Board().turnAngle, 45.0);
    Update(0.0f);
    EXPECT_EQ(matchAnimation.Board().turnAngle, 67.5);
}
