// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/frame_timer.h"
#include "common/settings.h"
#include "game/game.h"
#include "game/player.h"
#include "input/picking.h"
#include "render/frame.h"
#include "render/piece_draw.h"
#include "support/face_cube.h"
#include "support/picture.h"
#include "support/scene_fixture.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

namespace
{
// Turns until the board comes to rest, one frame of `seconds` at a time.
int FramesToRest(float seconds)
{
    int frames = 0;
    while (game.boardTurning && frames < 10000)
    {
        AdvanceBoardTurn(seconds);
        ++frames;
    }
    return frames;
}
} // namespace

TEST(BoardTurn, HalfTurnTakesTwoSecondsAndAlternates)
{
    // 0.25 s frames meet 180 exactly after eight frames: exactly 180 keeps
    // turning, the ninth frame passes it and ends the turn.
    game.boardTurning = true;
    EXPECT_EQ(FramesToRest(0.25f), 9);
    EXPECT_EQ(turnAngle, 180.0);
    EXPECT_EQ(restAngle, 180.0);
    EXPECT_EQ(turnSign, -1.0);

    game.boardTurning = true;
    AdvanceBoardTurn(0.5f);
    EXPECT_EQ(turnAngle, 135.0); // back the other way
    EXPECT_EQ(restAngle, 180.0);
    EXPECT_EQ(FramesToRest(0.5f), 4);
    EXPECT_EQ(turnAngle, 0.0);
    EXPECT_EQ(restAngle, 0.0);
    EXPECT_EQ(turnSign, 1.0);
}

TEST(BoardTurn, LongFrameClampsAtOnce)
{
    game.boardTurning = true;
    AdvanceBoardTurn(3.0f);
    EXPECT_FALSE(game.boardTurning);
    EXPECT_EQ(turnAngle, 180.0);
    game.boardTurning = true;
    AdvanceBoardTurn(100.0f);
    EXPECT_FALSE(game.boardTurning);
    EXPECT_EQ(turnAngle, 0.0);
}

using Frame = SceneTest;

// The board turns only in frames that draw the scene, by each frame's time.
TEST_F(Frame, TurnAdvancesOncePerSceneFrame)
{
    game.boardTurning = true;
    frameTimer.frameSeconds = 0.5f;
    RenderFrame();
    EXPECT_EQ(turnAngle, 45.0);
    game.mode = InGameMenu; // the scene keeps being drawn and animated
    RenderFrame();
    EXPECT_EQ(turnAngle, 90.0);
    game.mode = MainMenu;
    RenderFrame();
    EXPECT_EQ(turnAngle, 90.0);
}

// A frame leaves the state that the next one and the caller rely on.
TEST_F(Frame, LeavesDepthAndLightingOffAndTheMatricesAsFound)
{
    GLdouble projectionBefore[16];
    glGetDoublev(GL_PROJECTION_MATRIX, projectionBefore);
    settings.shadows = true; // without a program the light is still switched off
    for (const GameMode mode : {Playing, MainMenu, InGameMenu})
    {
        game.mode = mode;
        RenderFrame();
        EXPECT_FALSE(glIsEnabled(GL_DEPTH_TEST)) << mode;
        EXPECT_FALSE(glIsEnabled(GL_LIGHTING)) << mode;
        GLint matrixMode = 0;
        glGetIntegerv(GL_MATRIX_MODE, &matrixMode);
        EXPECT_EQ(matrixMode, GL_MODELVIEW) << mode;
        GLdouble projection[16];
        glGetDoublev(GL_PROJECTION_MATRIX, projection);
        for (int i = 0; i < 16; ++i)
        {
            EXPECT_DOUBLE_EQ(projection[i], projectionBefore[i]) << mode << " " << i;
        }
        GLint depth = 0;
        glGetIntegerv(GL_PROJECTION_STACK_DEPTH, &depth);
        EXPECT_EQ(depth, 1);
        glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &depth);
        EXPECT_EQ(depth, 1);
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    }
}

namespace
{
bool ClearColour(const uint8_t* pixel)
{
    return pixel[0] == 0 && pixel[1] == 0 && pixel[2] == 255;
}
} // namespace

// In the main menu only the clear colour shows behind the menu; in play the
// pieces are drawn, turned by the board's angle; captured pieces are not.
TEST_F(Frame, SceneDrawnInPlayOnlyAndTurnedWithTheBoard)
{
    CPiece& redKey = players[RedSide].pieces[KeyIndex];
    CPiece& greenKey = players[GreenSide].pieces[KeyIndex];
    greenKey.captured = true;
    int redX = 0;
    int redY = 0;
    int greenX = 0;
    int greenY = 0;
    Project(redKey.x, redKey.y + 2.75f, redKey.z, &redX, &redY); // the top faces
    Project(greenKey.x, greenKey.y + 2.75f, greenKey.z, &greenX, &greenY);

    game.mode = MainMenu;
    const Picture menu = RenderPicture("");
    EXPECT_TRUE(ClearColour(menu.At(redX, redY)));

    game.mode = Playing;
    const Picture play = RenderPicture("");
    EXPECT_FALSE(ClearColour(play.At(redX, redY)));
    EXPECT_TRUE(ClearColour(play.At(greenX, greenY)));

    restAngle = 180.0; // red's key now stands where green's started
    const Picture turned = RenderPicture("");
    EXPECT_TRUE(ClearColour(turned.At(redX, redY)));
    EXPECT_FALSE(ClearColour(turned.At(greenX, greenY)));
}

// A rolling die advances once a frame, the selection frame of picking
// included (the passes within one frame: Effects.ARollTakesTheSameFrames...).
TEST_F(Frame, RollAdvancesOnceInEveryFrameThatDrawsThePiece)
{
    CPiece& piece = players[RedSide].pieces[0];
    piece.rollDir = NextRow;
    frameTimer.frameSeconds = 0.1f; // 15 degrees a pass
    RenderFrame();
    EXPECT_FLOAT_EQ(rollAngle, 15.0f);
    GLuint buffer[SelectionBufferSize];
    glSelectBuffer(SelectionBufferSize, buffer);
    glRenderMode(GL_SELECT);
    RenderFrame();
    glRenderMode(GL_RENDER);
    EXPECT_FLOAT_EQ(rollAngle, 30.0f);
    game.mode = MainMenu; // no scene, no roll
    RenderFrame();
    EXPECT_FLOAT_EQ(rollAngle, 30.0f);
}
