// SPDX-License-Identifier: GPL-3.0-or-later
// The game as a person plays it, with the program's own art: Enter in the
// main menu starts a game, a click selects a die, an arrow key rolls it to
// the next square. Writes pictures of the way for a person to look at
// (picture-*.png in the working directory).
#include "app/match_start.h"
#include "common/board_geometry.h"
#include "common/frame_timer.h"
#include "common/match_state.h"
#include "common/settings.h"
#include "input/key_dispatch.h"
#include "input/picking.h"
#include "platform/keys.h"
#include "render/camera.h"
#include "render/frame.h"
#include "render/match_animation.h"
#include "render/piece_draw.h"
#include "render/placed_model.h"
#include "support/match_steps.h"
#include "support/picture.h"
#include "support/scene_fixture.h"
#include "ui/feedback.h"
#include "ui/hud.h"
#include "ui/menu.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace
{
class Play : public GLTest
{
  protected:
    void SetUp() override
    {
        GLTest::SetUp();
        if (!std::filesystem::exists(BoardModelFile))
        {
            GTEST_SKIP() << "the generated art is not beside the program";
        }
        camera = new CCamera({0, 0, 20}, {0, 0, 0}, {0, 1, 0});
        menu = &menuState;
        frameTimer.frameSeconds = 0.1f;
    }
    void TearDown() override
    {
        if (camera != nullptr)
        {
            CloseGame();
        }
        menu = nullptr;
        delete camera;
        camera = nullptr;
        GLTest::TearDown();
    }

    CMenu menuState{800, 600};
};

CPiecePose Pose(int side, int index)
{
    return PoseOf({matchSession, matchAnimation}, side, index);
}
} // namespace

TEST_F(Play, EnterClickAndArrowRollTheDieToTheNextSquare)
{
    OnKeyDown(Key::Enter, {});
    ASSERT_EQ(screen.mode, Playing);
    PlayPicture("picture-start.png");

    int x = 0;
    int y = 0;
    ProjectSquare(3, 0.0f, &x, &y); // red's die 3
    PickPiece(x, y);
    ASSERT_EQ(matchSession.Match().Move().selected, 3);
    EXPECT_EQ(matchSession.Match().Move().movesLeft, 6);

    OnKeyDown(Key::Up, {});
    EXPECT_TRUE(matchSession.Rolling());
    EXPECT_EQ(matchSession.Match().NameAt(12), RedPickBase + 3);
    int frames = 0;
    while (matchSession.Rolling() && frames < 100)
    {
        PlayPicture(frames == 3 ? "picture-rolling.png" : "");
        ++frames;
    }
    EXPECT_EQ(frames, 6); // 0.6 s at 0.1 s a frame
    EXPECT_EQ(matchSession.Match().Piece(RedSide, 3).square, 12);
    EXPECT_FLOAT_EQ(Pose(RedSide, 3).centre.x, -13.75f);
    // The face that looked toward -x comes up.
    EXPECT_EQ(matchSession.Match().Piece(RedSide, 3).faces.TopFace(), 3);
    PlayPicture("picture-rolled.png");
}

// A selected die with the squares its moves can end on marked.
TEST_F(Play, ASelectedDieShowsWhereItsMovesCanEnd)
{
    OnKeyDown(Key::Enter, {});
    ASSERT_EQ(screen.mode, Playing);
    ASSERT_EQ(SelectPiece(3), StepAllowed);
    settings.showMoves = false;
    const Picture plain = PlayPicture("");
    settings.showMoves = true;
    const Picture marked = PlayPicture("picture-marks.png");
    EXPECT_NE(plain.rgb, marked.rgb);
}

// The taken piece stays while the attacker rolls onto it, then sinks; the
// board turns for the other side only after the sink.
TEST_F(Play, ATakenPieceSinksAfterTheAttackerArrivesAndTheBoardTurnsAfter)
{
    OnKeyDown(Key::Enter, {});
    ASSERT_EQ(screen.mode, Playing);
    ReplaceMatch(
        [](CMatch& match)
        {
            CPieceState taken = match.Piece(GreenSide, 0);
            taken.square = 12; // in front of red's die 3
            match.SetPiece(GreenSide, 0, taken);
            match.Select(3);
            CMoveState move = match.Move();
            move.movesLeft = 1; // the one step that may take
            match.SetMove(move);
        });

    OnKeyDown(Key::Up, {});
    ASSERT_TRUE(matchSession.Match().Piece(GreenSide, 0).captured);
    ASSERT_EQ(matchSession.Match().SideToMove(), GreenSide);
    EXPECT_EQ(TakenCount(RedSide), 1);
    frameTimer.frameSeconds = 0.05f;
    PlayPicture("");
    EXPECT_EQ(matchAnimation.Sink(GreenSide, 0), 0.0f); // the attacker still rolls: it stands
    EXPECT_TRUE(matchAnimation.TakenPieceShows(GreenSide, 0));
    // The first frame that shows it sunk by 0.4 or more.
    int frames = 0;
    Picture sinking;
    while (matchAnimation.Sink(GreenSide, 0) < 0.4f && frames < 100)
    {
        sinking = PlayPicture("");
        ++frames;
    }
    EXPECT_EQ(matchAnimation.Board().turnAngle, 0.0); // the board waits for the sink
    WritePng("picture-capture.png", sinking);
    while (matchAnimation.Sink(GreenSide, 0) < 1.0f && frames < 200)
    {
        PlayPicture("");
        ++frames;
    }
    EXPECT_EQ(matchAnimation.Sink(GreenSide, 0), 1.0f);
    EXPECT_FALSE(matchAnimation.TakenPieceShows(GreenSide, 0));
    PlayPicture("");
    EXPECT_GT(matchAnimation.Board().turnAngle, 0.0);
}

// A refused step flashes the selected die red.
TEST_F(Play, ARefusedStepFlashesTheSelectedDieRed)
{
    OnKeyDown(Key::Enter, {});
    ASSERT_EQ(screen.mode, Playing);
    ASSERT_EQ(SelectPiece(3), StepAllowed);
    int x = 0;
    int y = 0;
    ProjectSquare(3, PieceHalfEdge, &x, &y); // its top face
    const Picture calm = PlayPicture("");
    OnKeyDown(Key::Down, {}); // off the board
    ASSERT_GT(feedback.FlashStrength(), 0.0f);
    const Picture flashing = PlayPicture("picture-refused.png");
    const uint8_t* before = calm.At(x, y);
    const uint8_t* during = flashing.At(x, y);
    EXPECT_GT(during[0] - (during[1] + during[2]) / 2, before[0] - (before[1] + before[2]) / 2 + 40)
        << int(during[0]) << "," << int(during[1]) << "," << int(during[2]);
}
