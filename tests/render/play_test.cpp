// SPDX-License-Identifier: GPL-3.0-or-later
// The game as a person plays it, with the program's own art: Enter in the
// main menu starts a game, a click selects a die, an arrow key rolls it to
// the next square. Writes pictures of the way for a person to look at
// (picture-*.png in the working directory).
#include "common/frame_timer.h"
#include "common/settings.h"
#include "game/game.h"
#include "game/player.h"
#include "input/key_dispatch.h"
#include "input/picking.h"
#include "platform/keys.h"
#include "render/camera.h"
#include "render/frame.h"
#include "render/piece_feedback.h"
#include "render/placed_model.h"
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
            game.CloseGame();
        }
        menu = nullptr;
        delete camera;
        camera = nullptr;
        GLTest::TearDown();
    }

    CMenu menuState{800, 600};
};
} // namespace

TEST_F(Play, EnterClickAndArrowRollTheDieToTheNextSquare)
{
    OnKeyDown(Key::Enter, {});
    ASSERT_EQ(game.mode, Playing);
    RenderPicture("picture-start.png");

    CPiece& die = players[RedSide].pieces[3];
    int x = 0;
    int y = 0;
    Project(die.x, die.y, die.z, &x, &y);
    PickPiece(x, y);
    ASSERT_EQ(players[RedSide].selected, &die);
    EXPECT_EQ(players[RedSide].movesLeft, 6);

    OnKeyDown(Key::Up, {});
    EXPECT_EQ(die.rollDir, NextRow);
    EXPECT_EQ(game.board[12], die.pickName);
    int frames = 0;
    while (die.rollDir != NoStep && frames < 100)
    {
        RenderPicture(frames == 3 ? "picture-rolling.png" : "");
        ++frames;
    }
    EXPECT_EQ(frames, 6); // 0.6 s at 0.1 s a frame
    EXPECT_EQ(die.square, 12);
    EXPECT_FLOAT_EQ(die.x, -13.75f);
    EXPECT_EQ(die.TopFace(), 3); // the face that looked toward -x comes up
    RenderPicture("picture-rolled.png");
}

// A selected die with the squares its moves can end on marked.
TEST_F(Play, ASelectedDieShowsWhereItsMovesCanEnd)
{
    OnKeyDown(Key::Enter, {});
    ASSERT_EQ(game.mode, Playing);
    settings.showMoves = true;
    players[RedSide].Select(RedPickBase + 3);
    const Picture plain = RenderPicture("");
    players[RedSide].selected->selected = true;
    const Picture marked = RenderPicture("picture-marks.png");
    EXPECT_NE(plain.rgb, marked.rgb);
}

// The taken piece stays while the attacker rolls onto it, then sinks; the
// board turns for the other side only after the sink.
TEST_F(Play, ATakenPieceSinksAfterTheAttackerArrivesAndTheBoardTurnsAfter)
{
    OnKeyDown(Key::Enter, {});
    ASSERT_EQ(game.mode, Playing);
    CPlayer& red = players[RedSide];
    CPiece& taken = players[GreenSide].pieces[0];
    game.board[taken.square] = EmptySquare;
    taken.square = 12; // in front of red's die 3
    taken.x = -19.25f + 5.5f;
    taken.z = 22.0f - 5.5f * 3;
    game.board[12] = taken.pickName;
    red.Select(RedPickBase + 3);
    red.movesLeft = 1; // the one step that may take

    OnKeyDown(Key::Up, {});
    ASSERT_TRUE(taken.captured);
    ASSERT_EQ(game.currentPlayer, GreenSide);
    EXPECT_EQ(TakenCount(RedSide), 1);
    frameTimer.frameSeconds = 0.05f;
    RenderPicture("");
    EXPECT_EQ(taken.sinkProgress, 0.0f); // the attacker still rolls: it stands
    EXPECT_TRUE(TakenPieceShows(taken));
    int frames = 0;
    while (taken.sinkProgress < 0.4f && frames < 100)
    {
        RenderPicture("");
        ++frames;
    }
    EXPECT_EQ(turnAngle, 0.0); // the board waits for the sink
    RenderPicture("picture-capture.png");
    while (taken.sinkProgress < 1.0f && frames < 200)
    {
        RenderPicture("");
        ++frames;
    }
    EXPECT_EQ(taken.sinkProgress, 1.0f);
    EXPECT_FALSE(TakenPieceShows(taken));
    RenderPicture("");
    EXPECT_GT(turnAngle, 0.0);
}

// A refused step flashes the selected die red.
TEST_F(Play, ARefusedStepFlashesTheSelectedDieRed)
{
    OnKeyDown(Key::Enter, {});
    ASSERT_EQ(game.mode, Playing);
    CPiece& die = players[RedSide].pieces[3];
    players[RedSide].Select(die.pickName);
    int x = 0;
    int y = 0;
    Project(die.x, die.y + 2.75f, die.z, &x, &y); // its top face
    const Picture calm = RenderPicture("");
    OnKeyDown(Key::Down, {}); // off the board
    ASSERT_GT(feedback.FlashStrength(), 0.0f);
    const Picture flashing = RenderPicture("picture-refused.png");
    const uint8_t* before = calm.At(x, y);
    const uint8_t* during = flashing.At(x, y);
    EXPECT_GT(during[0] - (during[1] + during[2]) / 2, before[0] - (before[1] + before[2]) / 2 + 40)
        << int(during[0]) << "," << int(during[1]) << "," << int(during[2]);
}
