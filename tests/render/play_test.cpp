// The game as a person plays it, with the program's own art: Enter in the
// main menu starts a game, a click selects a die, an arrow key rolls it to
// the next square. Writes pictures of the way for a person to look at
// (picture-*.png in the working directory).
#include "common/frame_timer.h"
#include "game/game.h"
#include "game/player.h"
#include "input/key_dispatch.h"
#include "input/picking.h"
#include "platform/keys.h"
#include "render/camera.h"
#include "render/placed_model.h"
#include "support/picture.h"
#include "support/scene_fixture.h"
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
