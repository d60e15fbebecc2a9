// SPDX-License-Identifier: GPL-3.0-or-later
// The kept scene image on the real GL with the program's own art: a frame
// redraws only what changed, and what it shows is, pixel for pixel, what a
// frame drawing the whole scene shows.
#include "app/match_start.h"
#include "common/board_geometry.h"
#include "common/frame_timer.h"
#include "common/match_state.h"
#include "common/settings.h"
#include "gpu/extensions.h"
#include "gpu/shader_program.h"
#include "render/camera.h"
#include "render/frame.h"
#include "render/match_animation.h"
#include "render/scene_cache.h"
#include "render/shadow_map.h"
#include "support/art_fixture.h"
#include "support/match_steps.h"
#include "support/picture.h"
#include "support/scene_fixture.h"
#include "ui/feedback.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

namespace
{
class KeptImage : public ArtMatchTest
{
  protected:
    void SetUp() override
    {
        ArtMatchTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
        {
            return;
        }
        if (!glext::framebufferObjects)
        {
            GTEST_SKIP() << "no framebuffer objects";
        }
    }
    void TearDown() override
    {
        feedback.Clear();
        ArtMatchTest::TearDown();
    }

    void Use(int mode, bool shadows, bool reflections)
    {
        ASSERT_TRUE(SelectShaderMode(static_cast<ShaderMode>(mode)));
        settings.shadows = shadows;
        settings.reflections = reflections;
    }

    // One frame of the loop through the kept image (the animation's step,
    // then the frame), then the same moment drawn whole (into the back
    // buffer): drawing changes nothing, so the second frame shows what the
    // first one did. Expects the two pictures equal and returns how the
    // first was drawn.
    SceneRedraw ExpectSameAsWholeRedraw()
    {
        const Picture kept = PlayPicture("");
        const SceneRedraw redraw = LastSceneRedraw();
        InvalidateSceneCache();
        const Picture whole = RenderPicture("");
        EXPECT_EQ(LastSceneRedraw(), SceneRedraw::Whole);
        EXPECT_EQ(CountDifferentPixels(kept, whole), 0);
        return redraw;
    }

    // A view is kept from its second frame on: the first frame after a
    // change cannot tell a view at rest from one that moves on.
    static void SettleView()
    {
        PlayPicture("");
        PlayPicture("");
    }
};

// The match with one piece taken from sight, as a position put in place.
void TakeFromSight(int side, int index)
{
    ReplaceMatch(
        [=](CMatch& match)
        {
            CPieceState piece = match.Piece(side, index);
            piece.captured = true;
            match.SetPiece(side, index, piece);
        });
}

struct Shading
{
    int mode;
    bool shadows;
    bool reflections;
};
constexpr Shading Shadings[] = {
    {0, false, false}, {0, false, true}, {1, true, false}, {2, true, true}};

// While a die rolls, each frame redraws a small rectangle round it (its
// shadow and mirror image with it) and shows exactly what a whole redraw of
// the same moment shows; in every shading configuration.
TEST_F(KeptImage, ARollRedrawsARectangleRoundTheDieAndMatchesAWholeRedraw)
{
    for (const Shading& s : Shadings)
    {
        SCOPED_TRACE(testing::Message() << "mode " << s.mode << " shadows " << s.shadows
                                        << " reflections " << s.reflections);
        Use(s.mode, s.shadows, s.reflections);
        ASSERT_EQ(SelectPiece(3), StepAllowed);
        PlayPicture("");
        ASSERT_EQ(StepPiece(NextRow), StepAllowed);
        frameTimer.frameSeconds = RollSeconds / 7.0f;
        int regions = 0;
        int frames = 0;
        while (matchSession.Rolling() && frames < 20)
        {
            if (ExpectSameAsWholeRedraw() == SceneRedraw::Region)
            {
                ++regions;
                const SceneRect rect = LastSceneRect();
                EXPECT_LT(rect.width * rect.height, 800 * 600 / 3)
                    << rect.x << " " << rect.y << " " << rect.width << " " << rect.height;
            }
            ++frames;
        }
        EXPECT_GE(regions, frames - 2) << "frames " << frames;
        frameTimer.frameSeconds = 0.0f;
        CloseGame();
        StartGame();
        ASSERT_EQ(screen.mode, Playing);
    }
}

// What changes only pieces redraws their rectangles and matches a whole
// redraw: a piece taken away, the selection moving to another die (marks
// off), the refusal flash fading. A frame where nothing changed draws
// nothing and still shows the scene.
TEST_F(KeptImage, PieceChangesRedrawARegionAndAQuietFrameNothing)
{
    Use(2, true, true);
    settings.showMoves = false;
    SettleView();
    frameTimer.frameSeconds = 0.0f;
    EXPECT_EQ(ExpectSameAsWholeRedraw(), SceneRedraw::Nothing);

    TakeFromSight(GreenSide, 2);
    EXPECT_EQ(ExpectSameAsWholeRedraw(), SceneRedraw::Region);

    SelectPiece(1);
    EXPECT_EQ(ExpectSameAsWholeRedraw(), SceneRedraw::Region);
    SelectPiece(5);
    EXPECT_EQ(ExpectSameAsWholeRedraw(), SceneRedraw::Region);

    feedback.Refuse(RefusedRolling);
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ(ExpectSameAsWholeRedraw(), SceneRedraw::Region);
        feedback.Advance(CFeedback::FlashSeconds / 4.0f);
    }
    settings.showMoves = true;
}

// Without framebuffer objects every frame draws the whole scene straight
// into the back buffer, and the picture is the kept image's to the pixel.
TEST_F(KeptImage, WithoutFramebufferObjectsTheWholeSceneIsDrawnAlike)
{
    Use(2, true, true);
    SelectPiece(3);
    SettleView();
    const Picture kept = PlayPicture("");
    ASSERT_EQ(LastSceneRedraw(), SceneRedraw::Nothing);
    glext::framebufferObjects = false;
    const Picture direct = PlayPicture("");
    const SceneRedraw redraw = LastSceneRedraw();
    glext::framebufferObjects = true;
    EXPECT_EQ(redraw, SceneRedraw::Whole);
    EXPECT_EQ(CountDifferentPixels(kept, direct), 0);
}

// Whatever changes more than pieces draws the whole scene: the camera, the
// light, the board's turn, a shading setting, the move marks.
TEST_F(KeptImage, ViewChangesRedrawTheWholeScene)
{
    Use(1, true, false);
    struct Change
    {
        const char* name;
        void (*apply)();
    };
    const Change changes[] = {
        {"camera",
         [] {
             camera->Set(camera->eye + Vec3{0.5f, 0.0f, 0.0f}, camera->target, camera->up);
         }},
        {"light", [] { lightPosition[0] += 1.0f; }},
        {"board turn",
         []
         {
             CBoardTurn turned;
             turned.turnAngle = turned.restAngle = 180.0;
             matchAnimation.PlaceBoard(turned);
         }},
        {"reflections", [] { settings.reflections = !settings.reflections; }},
        {"marks", [] { SelectPiece(4); }},
    };
    for (const Change& change : changes)
    {
        SCOPED_TRACE(change.name);
        SettleView();
        EXPECT_EQ(ExpectSameAsWholeRedraw(), SceneRedraw::Nothing);
        change.apply();
        EXPECT_EQ(ExpectSameAsWholeRedraw(), SceneRedraw::Whole);
    }
}
// A view that moves from frame to frame is not kept: each of its frames
// draws whole and none is copied, so the first frame after the view comes to
// rest draws whole too (and is kept), and only the one after draws nothing.
// Each shows what a whole redraw shows.
TEST_F(KeptImage, AMovingViewIsKeptOnlyOnceItRests)
{
    Use(2, true, true);
    SettleView();
    for (int i = 0; i < 3; ++i)
    {
        camera->Set(camera->eye + Vec3{0.3f, 0.0f, 0.0f}, camera->target, camera->up);
        PlayPicture("");
        EXPECT_EQ(LastSceneRedraw(), SceneRedraw::Whole);
    }
    EXPECT_EQ(ExpectSameAsWholeRedraw(), SceneRedraw::Whole);
    EXPECT_EQ(ExpectSameAsWholeRedraw(), SceneRedraw::Nothing);
    TakeFromSight(GreenSide, 2);
    EXPECT_EQ(ExpectSameAsWholeRedraw(), SceneRedraw::Region);
}
} // namespace
