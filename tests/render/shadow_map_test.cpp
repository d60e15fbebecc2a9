// SPDX-License-Identifier: GPL-3.0-or-later
// The shadow depth map with the program's own art on the real GL: a frame in
// which only pieces moved redraws the texels they cover, and the map it
// leaves is the one a whole redraw makes.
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

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

namespace
{
constexpr size_t MapTexels = static_cast<size_t>(ShadowMapSize) * ShadowMapSize;

class ShadowMap : public ArtMatchTest
{
  protected:
    void SetUp() override
    {
        ArtMatchTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
        {
            return;
        }
        ASSERT_TRUE(SelectShaderMode(PhongMode));
        settings.shadows = true;
    }
};

std::vector<GLuint> MapDepths()
{
    std::vector<GLuint> depths(MapTexels, 0u);
    glBindTexture(GL_TEXTURE_2D, shadowMapTexture);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, depths.data());
    return depths;
}

// Writes depth 0, which no drawn texel holds (it lies on the near plane and
// the clear gives 1), into the map texels from (0, 0), `width` x `height`.
void MarkTexels(int width, int height)
{
    const std::vector<GLuint> zeros(static_cast<size_t>(width) * height, 0u);
    glBindTexture(GL_TEXTURE_2D, shadowMapTexture);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, width, height, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT,
                    zeros.data());
}

// The whole map drawn anew from the scene as it stands: what the last
// frame's pass saw, since drawing changes nothing.
std::vector<GLuint> WholeMapOfTheScene()
{
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    camera->Apply();
    RenderShadowMap({matchSession, matchAnimation});
    return MapDepths();
}

size_t Differing(const std::vector<GLuint>& a, const std::vector<GLuint>& b)
{
    size_t count = 0;
    for (size_t i = 0; i < a.size(); ++i)
    {
        count += a[i] != b[i] ? 1 : 0;
    }
    return count;
}

// One frame of the loop, then the map against a whole redraw of the scene,
// texel for texel. True when the frame redrew part of the map only: the mark
// in the map's corner, far from every piece that moves here, outlived it.
bool FrameLeavesTheWholeMap(float seconds)
{
    frameTimer.frameSeconds = seconds;
    MarkTexels(1, 1);
    PlayFrame();
    std::vector<GLuint> drawn = MapDepths();
    const bool partial = drawn[0] == 0u;
    const std::vector<GLuint> whole = WholeMapOfTheScene();
    drawn[0] = whole[0];
    EXPECT_EQ(Differing(drawn, whole), 0u);
    return partial;
}
} // namespace

// Red's die 3 rolls a row on and two columns across to empty squares and
// onto a green die, which it takes; the taken die stays until the roll
// arrives, then sinks, then the board turns. The first frame of each roll comes late and takes
// most of the roll at once. After every frame the map is the one a whole
// redraw makes; the frames of the rolls and the sink redraw part of it.
TEST_F(ShadowMap, EveryFrameOfRollsAndASinkLeavesTheWholeMapsDepths)
{
    constexpr StepDir Steps[3] = {NextRow, NextColumn, NextColumn};
    constexpr SquareIndex Target = 3 + 9 + 2;
    ReplaceMatch(
        [](CMatch& match)
        {
            CPieceState taken = match.Piece(GreenSide, 0);
            taken.square = Target;
            match.SetPiece(GreenSide, 0, taken);
            match.Select(3);
            CMoveState move = match.Move();
            move.movesLeft = 3;
            match.SetMove(move);
        });
    PlayFrame();

    int frames = 0;
    int partial = 0;
    for (int step = 0; step < 3; ++step)
    {
        ASSERT_EQ(StepPiece(Steps[step]), StepAllowed);
        for (int frame = 0; frame < 60 && (frame == 0 || matchAnimation.PiecesMoving());
             ++frame, ++frames)
        {
            SCOPED_TRACE(testing::Message() << "step " << step << " frame " << frame << " roll "
                                            << matchAnimation.Roll().degrees << " sink "
                                            << matchAnimation.Sink(GreenSide, 0));
            partial += FrameLeavesTheWholeMap(frame == 0 ? 0.45f : 0.05f) ? 1 : 0;
            if (HasFailure())
            {
                return;
            }
        }
    }
    EXPECT_EQ(matchSession.Match().Piece(RedSide, 3).square, Target);
    EXPECT_TRUE(matchSession.Match().Piece(GreenSide, 0).captured);
    EXPECT_FALSE(matchAnimation.TakenPieceShows(GreenSide, 0));
    // Each roll 4 frames, the sink 12; the board starts turning in the frame
    // that ends the sink.
    EXPECT_GE(partial, 23) << "of " << frames;
    EXPECT_TRUE(matchAnimation.BoardTurning());
    EXPECT_FALSE(FrameLeavesTheWholeMap(0.05f)) << "the board turns: the whole map";
}

// What a frame redraws of the map by what changed since the last one: a
// piece that moved, only texels near it; anything else, every texel.
TEST_F(ShadowMap, OnlyAChangeOfPiecesRedrawsPartOfTheMap)
{
    const auto changeDie = [](const std::function<void(CPieceState&)>& change)
    {
        ReplaceMatch(
            [&](CMatch& match)
            {
                CPieceState die = match.Piece(RedSide, 3);
                change(die);
                match.SetPiece(RedSide, 3, die);
            });
    };
    struct Case
    {
        const char* change;
        bool whole;
        std::function<void()> apply;
    };
    const Case cases[] = {
        {"a die moved", false, [&] { changeDie([](CPieceState& die) { die.square += 9; }); }},
        {"a die turned", false,
         [&] { changeDie([](CPieceState& die) { die.faces = die.faces.Rolled(NextRow); }); }},
        {"a die taken from sight", false,
         [&] { changeDie([](CPieceState& die) { die.captured = true; }); }},
        {"the light moved", true, [] { lightPosition[0] += 1.0f; }},
        {"the board turned", true,
         []
         {
             CBoardTurn turned;
             turned.turnAngle = turned.restAngle = 10.0;
             matchAnimation.PlaceBoard(turned);
         }},
        {"the texture made anew", true,
         []
         {
             DeleteShadowMapTexture();
             CreateShadowMapTexture();
         }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.change);
        PlayFrame();
        MarkTexels(ShadowMapSize, ShadowMapSize);
        c.apply();
        PlayFrame();
        const std::vector<GLuint> depths = MapDepths();
        const size_t redrawn = MapTexels - std::count(depths.begin(), depths.end(), 0u);
        if (c.whole)
        {
            EXPECT_EQ(redrawn, MapTexels);
        }
        else
        {
            EXPECT_GT(redrawn, 0u);
            EXPECT_LT(redrawn, MapTexels / 16);
        }
    }
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// The pass draws into the texture through its own framebuffer and leaves
// the back buffer alone. Its depths are the rasteriser's own, mostly one or
// two steps of 24 bits nearer the light than the copy through the back
// buffer made them, and the frame is the one the copied map gives but for
// a few pixels at the edges of shadows. Scenes:
// the start, a selected die half over its edge, the board turned and the
// light moved.
TEST_F(ShadowMap, TheMapDrawnIntoTheTextureIsTheCopiedOneButForRounding)
{
    ASSERT_TRUE(glext::framebufferObjects) << "Mesa offers framebuffer objects";
    const auto frameWithTheMap = [](bool intoTexture, std::vector<GLuint>* depths)
    {
        shadowMapFramebuffer = intoTexture;
        InvalidateShadowMap();
        InvalidateSceneCache();
        const Picture frame = RenderPicture("");
        *depths = MapDepths();
        shadowMapFramebuffer = true;
        return frame;
    };
    struct Case
    {
        const char* scene;
        std::function<void()> apply;
    };
    const Case cases[] = {
        {"the start", [] {}},
        {"a die half over its edge",
         []
         {
             ASSERT_EQ(SelectPiece(3), StepAllowed);
             ASSERT_EQ(StepPiece(NextRow), StepAllowed);
             matchAnimation.Update(RollSeconds / 2.0f, matchSession);
         }},
        {"the board turned",
         []
         {
             CBoardTurn turned;
             turned.turnAngle = turned.restAngle = 100.0;
             matchAnimation.PlaceBoard(turned);
         }},
        {"the light moved", [] { lightPosition[0] += 25.0f; }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.scene);
        c.apply();
        std::vector<GLuint> copied;
        std::vector<GLuint> drawn;
        const Picture throughCopy = frameWithTheMap(false, &copied);
        const Picture intoTexture = frameWithTheMap(true, &drawn);
        const size_t cast = MapTexels - std::count(drawn.begin(), drawn.end(), 0xffffffffu);
        EXPECT_GT(cast, MapTexels / 8) << "the casters cover part of the map";
        EXPECT_LT(CountDifferentPixels(throughCopy, intoTexture), 100);
    }
    // The last pass went into the texture: the back buffer's corner holds
    // the frame's own depths, not the light's.
    std::vector<GLuint> corner(MapTexels, 0u);
    glClearDepth(1.0);
    glClear(GL_DEPTH_BUFFER_BIT);
    InvalidateShadowMap();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    camera->Apply();
    RenderShadowMap({matchSession, matchAnimation});
    glReadPixels(0, 0, ShadowMapSize, ShadowMapSize, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT,
                 corner.data());
    EXPECT_EQ(std::count(corner.begin(), corner.end(), 0xffffffffu),
              static_cast<ptrdiff_t>(MapTexels))
        << "the back buffer's depth is left as cleared";
}
