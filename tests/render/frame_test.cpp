// SPDX-License-Identifier: GPL-3.0-or-later
// The frame: what it leaves of the GL state, what it draws by mode and
// board angle, and that drawing only reads the match and the animation.
#include "common/board_geometry.h"
#include "common/frame_timer.h"
#include "common/match_state.h"
#include "common/settings.h"
#include "gpu/shader_program.h"
#include "input/picking.h"
#include "render/frame.h"
#include "render/match_animation.h"
#include "render/piece_draw.h"
#include "render/scene_cache.h"
#include "support/art_fixture.h"
#include "support/match_steps.h"
#include "support/picture.h"
#include "support/scene_fixture.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

using Frame = SceneTest;

// A frame leaves the state that the next one and the caller rely on.
TEST_F(Frame, LeavesDepthAndLightingOffAndTheMatricesAsFound)
{
    GLdouble projectionBefore[16];
    glGetDoublev(GL_PROJECTION_MATRIX, projectionBefore);
    settings.shadows = true; // without a program the light is still switched off
    for (const GameMode mode : {Playing, MainMenu, InGameMenu})
    {
        screen.mode = mode;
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
    CMatch match = matchSession.Match();
    CPieceState greenKey = match.Piece(GreenSide, KeyIndex);
    greenKey.captured = true;
    match.SetPiece(GreenSide, KeyIndex, greenKey);
    ShowMatch(match);
    int redX = 0;
    int redY = 0;
    int greenX = 0;
    int greenY = 0;
    ProjectSquare(RedKeyStart, PieceHalfEdge, &redX, &redY); // the top faces
    ProjectSquare(GreenKeyStart, PieceHalfEdge, &greenX, &greenY);

    screen.mode = MainMenu;
    const Picture menu = RenderPicture("");
    EXPECT_TRUE(ClearColour(menu.At(redX, redY)));

    screen.mode = Playing;
    const Picture play = RenderPicture("");
    EXPECT_FALSE(ClearColour(play.At(redX, redY)));
    EXPECT_TRUE(ClearColour(play.At(greenX, greenY)));

    CBoardTurn turned;
    turned.turnAngle = turned.restAngle = 180.0; // red's key now stands where green's started
    matchAnimation.PlaceBoard(turned);
    const Picture turnedPicture = RenderPicture("");
    EXPECT_TRUE(ClearColour(turnedPicture.At(redX, redY)));
    EXPECT_FALSE(ClearColour(turnedPicture.At(greenX, greenY)));
}

// A rolling die moves on in the update, once a frame; no frame moves it,
// neither one that draws the scene, nor the selection pass of picking, nor
// a menu's.
TEST_F(Frame, ARollMovesInTheUpdateAloneNeverInADrawing)
{
    ASSERT_EQ(SelectPiece(0), StepAllowed);
    ASSERT_EQ(StepPiece(NextRow), StepAllowed);
    frameTimer.frameSeconds = 0.1f; // 15 degrees a frame
    PlayFrame();
    EXPECT_FLOAT_EQ(matchAnimation.Roll().degrees, 15.0f);
    RenderFrame();
    GLuint buffer[SelectionBufferSize];
    glSelectBuffer(SelectionBufferSize, buffer);
    glRenderMode(GL_SELECT);
    RenderFrame();
    glRenderMode(GL_RENDER);
    screen.mode = MainMenu;
    RenderFrame();
    EXPECT_FLOAT_EQ(matchAnimation.Roll().degrees, 15.0f);
    EXPECT_TRUE(matchSession.Rolling());
}

namespace
{
class ReadOnlyFrame : public ArtMatchTest
{
};
} // namespace

// The same moment drawn three times, with every pass on (the shadow map,
// the mirrored pieces, the glows, the move marks) and a selection pass
// between: the match and the animation are what they were, and the pictures
// are the same, the last one the kept scene image's. The moment has a die on
// its edge, a taken piece sinking and a selected piece.
TEST_F(ReadOnlyFrame, DrawingTheSameMatchTwiceChangesNeitherTheMatchNorTheAnimation)
{
    ASSERT_TRUE(SelectShaderMode(NormalMapMode));
    settings.shadows = true;
    settings.reflections = true;
    settings.showMoves = true;
    // Green is the other instance's: its step may follow red's capture at
    // once, while the taken piece still sinks.
    CMatch start = CMatch::Starting(RedSide);
    CPieceState taken = start.Piece(GreenSide, 0);
    taken.square = RedKeyStart + BoardColumns; // in front of red's key
    start.SetPiece(GreenSide, 0, taken);
    matchSession.Begin(start, Person, Person, true, false);
    matchAnimation.Reset();
    ASSERT_EQ(SelectPiece(KeyIndex), StepAllowed);
    ASSERT_EQ(StepPiece(NextRow), StepAllowed); // the key takes green's die 0
    ASSERT_TRUE(UpdateWhile([] { return matchSession.Rolling(); }, 0.1f));
    matchAnimation.Update(0.1f, matchSession); // the sink begins
    ASSERT_EQ(matchSession.Submit({CommandKind::Step, CommandOrigin::Network, GreenSide, 3,
                                   ToRedView(GreenSide, NextRow)}),
              StepAllowed);
    matchAnimation.Update(0.1f, matchSession);
    ASSERT_TRUE(matchAnimation.TakenPieceShows(GreenSide, 0));
    ASSERT_GT(matchAnimation.Sink(GreenSide, 0), 0.0f);
    ASSERT_GT(matchAnimation.Roll().degrees, 0.0f);
    ASSERT_GE(matchSession.Match().Move().selected, 0);

    const CMatch matchBefore = matchSession.Match();
    const CMatchAnimation animationBefore = matchAnimation;
    const Picture first = RenderPicture("");
    GLuint buffer[SelectionBufferSize];
    glSelectBuffer(SelectionBufferSize, buffer);
    glRenderMode(GL_SELECT);
    RenderFrame();
    glRenderMode(GL_RENDER);
    const Picture second = RenderPicture("");
    const Picture third = RenderPicture("");
    EXPECT_EQ(LastSceneRedraw(), SceneRedraw::Nothing);
    EXPECT_TRUE(matchSession.Match() == matchBefore);
    EXPECT_TRUE(matchAnimation == animationBefore);
    EXPECT_EQ(CountDifferentPixels(first, second), 0);
    EXPECT_EQ(CountDifferentPixels(first, third), 0);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}
