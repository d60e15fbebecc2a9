// SPDX-License-Identifier: GPL-3.0-or-later
// The kept scene image on the real GL with the program's own art: a frame
// redraws only what changed, and what it shows is, pixel for pixel, what a
// frame drawing the whole scene shows.
#include "common/frame_timer.h"
#include "common/settings.h"
#include "game/game.h"
#include "game/player.h"
#include "gpu/extensions.h"
#include "gpu/shader_program.h"
#include "render/camera.h"
#include "render/frame.h"
#include "render/piece_draw.h"
#include "render/scene_cache.h"
#include "render/shadow_map.h"
#include "support/art_fixture.h"
#include "support/picture.h"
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
        ASSERT_TRUE(SelectShaderMode(mode));
        settings.shadows = shadows;
        settings.reflections = reflections;
    }

    // What a frame moves on after drawing (the rolls and the selector's
    // scroll move before): put back, it lets a second frame draw the first
    // one's moment.
    struct AfterDrawing
    {
        float sinks[2][PiecesPerSide] = {};
        double turn = 0.0;
        double rest = 0.0;
        double sign = 1.0;
        bool turning = false;

        static AfterDrawing Now()
        {
            AfterDrawing state;
            for (int side = 0; side < 2; ++side)
            {
                for (int i = 0; i < PiecesPerSide; ++i)
                {
                    state.sinks[side][i] = players[side].pieces[i].sinkProgress;
                }
            }
            state.turn = turnAngle;
            state.rest = restAngle;
            state.sign = turnSign;
            state.turning = game.boardTurning;
            return state;
        }
        void Restore() const
        {
            for (int side = 0; side < 2; ++side)
            {
                for (int i = 0; i < PiecesPerSide; ++i)
                {
                    players[side].pieces[i].sinkProgress = sinks[side][i];
                }
            }
            turnAngle = turn;
            restAngle = rest;
            turnSign = sign;
            game.boardTurning = turning;
        }
    };

    // The frame as the kept image draws it now, then the same moment drawn
    // whole (into the back buffer): what the first frame moved on after drawing put back, the roll
    // and the scroll held where the first frame's step left them. Expects the two pictures equal and returns
    // how the first was drawn.
    SceneRedraw ExpectSameAsWholeRedraw()
    {
        const AfterDrawing before = AfterDrawing::Now();
        const Picture kept = RenderPicture("");
        const SceneRedraw redraw = LastSceneRedraw();
        const AfterDrawing after = AfterDrawing::Now();
        before.Restore();
        InvalidateSceneCache();
        Picture whole;
        {
            const CPieceMotionHold hold;
            whole = RenderPicture("");
        }
        EXPECT_EQ(LastSceneRedraw(), SceneRedraw::Whole);
        after.Restore();
        EXPECT_EQ(CountDifferentPixels(kept, whole), 0);
        return redraw;
    }

    // A view is kept from its second frame on: the first frame after a
    // change cannot tell a view at rest from one that moves on.
    static void SettleView()
    {
        RenderPicture("");
        RenderPicture("");
    }

};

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
        CPiece& die = players[RedSide].pieces[3];
        players[RedSide].Select(die.pickName);
        RenderPicture("");
        ASSERT_TRUE(game.Step(NextRow));
        frameTimer.frameSeconds = die.rollSeconds / 7.0f;
        int regions = 0;
        int frames = 0;
        while (die.rollDir != NoStep && frames < 20)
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
        game.CloseGame();
        game.StartGame();
        ASSERT_EQ(game.mode, Playing);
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

    players[GreenSide].pieces[2].captured = true;
    EXPECT_EQ(ExpectSameAsWholeRedraw(), SceneRedraw::Region);

    players[RedSide].Select(players[RedSide].pieces[1].pickName);
    EXPECT_EQ(ExpectSameAsWholeRedraw(), SceneRedraw::Region);
    players[RedSide].Select(players[RedSide].pieces[5].pickName);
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
    players[RedSide].Select(players[RedSide].pieces[3].pickName);
    SettleView();
    const Picture kept = RenderPicture("");
    ASSERT_EQ(LastSceneRedraw(), SceneRedraw::Nothing);
    glext::framebufferObjects = false;
    const Picture direct = RenderPicture("");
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
        {"camera", [] { camera->Set(camera->eye + Vec3{0.5f, 0.0f, 0.0f}, camera->target,
                                    camera->up); }},
        {"light", [] { lightPosition[0] += 1.0f; }},
        {"board turn", [] { turnAngle = restAngle = 180.0; }},
        {"reflections", [] { settings.reflections = !settings.reflections; }},
        {"marks", [] { players[RedSide].Select(players[RedSide].pieces[4].pickName); }},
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
        RenderPicture("");
        EXPECT_EQ(LastSceneRedraw(), SceneRedraw::Whole);
    }
    EXPECT_EQ(ExpectSameAsWholeRedraw(), SceneRedraw::Whole);
    EXPECT_EQ(ExpectSameAsWholeRedraw(), SceneRedraw::Nothing);
    players[GreenSide].pieces[2].captured = true;
    EXPECT_EQ(ExpectSameAsWholeRedraw(), SceneRedraw::Region);
}
} // namespace
