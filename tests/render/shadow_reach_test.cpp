// SPDX-License-Identifier: GPL-3.0-or-later
// The table and the board top where no shadow reaches, drawn without the
// shadow filter, on the real GL with the program's own art: the picture is
// the one with the filter everywhere, pixel for pixel.
#include "common/board_geometry.h"
#include "common/match_state.h"
#include "common/settings.h"
#include "gpu/shader_program.h"
#include "render/camera.h"
#include "render/frame.h"
#include "render/match_animation.h"
#include "render/placed_model.h"
#include "render/scene_cache.h"
#include "render/shadow_reach.h"
#include "support/art_fixture.h"
#include "support/match_steps.h"
#include "support/picture.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>

namespace
{
class ShadowReach : public ArtMatchTest
{
  protected:
    void TearDown() override
    {
        boardShadowSplit = true;
        std::copy(std::begin(StartLightPosition), std::end(StartLightPosition), lightPosition);
        ArtMatchTest::TearDown();
    }

    // The faces of the table (the board model's last mesh) or of the board
    // top as the last frame split them.
    static CShadowSplit SplitOf(const CPlacedModel& placed)
    {
        CShadowSplit split;
        EXPECT_FALSE(placed.model.meshes.empty());
        if (!placed.model.meshes.empty())
        {
            EXPECT_TRUE(SplitByShadowReach({matchSession, matchAnimation}, placed,
                                           placed.model.meshes.back(), split));
        }
        return split;
    }

    // A whole frame with the split, then one with the filter everywhere.
    static int DifferencesFromTheFilterEverywhere()
    {
        InvalidateSceneCache();
        const Picture split = RenderPicture("");
        boardShadowSplit = false;
        InvalidateSceneCache();
        const Picture filtered = RenderPicture("");
        boardShadowSplit = true;
        return CountDifferentPixels(split, filtered);
    }
};

// From the start's view a good part of the table and of the board top lies
// out of every shadow's reach, and the frame still shows what the filter
// everywhere shows; so it does with the board turned, from the side, from low down,
// under a low light that throws the board's shadow far over the table, and
// with a die standing up on its roll. In both shadowed shading modes, with
// and without reflections.
TEST_F(ShadowReach, TheTableAndTheBoardTopLookAsWithTheFilterEverywhere)
{
    const Vec3 startEye = camera->eye;
    const Vec3 target = camera->target;
    const Vec3 up = camera->up;
    struct View
    {
        const char* name;
        Vec3 eye;
        float light[3];
        double turn;
        bool partLit; // half the table's faces, a third of the top's, need no filter
    };
    const View views[] = {
        {"start", startEye, {40, 50, 40}, 0.0, true},
        {"board turned", startEye, {40, 50, 40}, 100.0, true},
        {"from the side", {-55, 30, 20}, {40, 50, 40}, 180.0, true},
        {"from low down", {0, 8, 70}, {40, 50, 40}, 0.0, true},
        {"low light", startEye, {70, 14, 10}, 0.0, false},
    };
    const struct
    {
        int mode;
        bool reflections;
    } shadings[] = {{1, false}, {2, true}};
    for (const auto& shading : shadings)
    {
        ASSERT_TRUE(SelectShaderMode(static_cast<ShaderMode>(shading.mode)));
        settings.shadows = true;
        settings.reflections = shading.reflections;
        for (const View& view : views)
        {
            SCOPED_TRACE(testing::Message() << view.name << ", mode " << shading.mode);
            camera->Set(view.eye, target, up);
            std::copy(std::begin(view.light), std::end(view.light), lightPosition);
            CBoardTurn board;
            board.turnAngle = board.restAngle = view.turn;
            matchAnimation.PlaceBoard(board);
            EXPECT_EQ(DifferencesFromTheFilterEverywhere(), 0);
            const CShadowSplit table = SplitOf(boardModel);
            const CShadowSplit top = SplitOf(boardTopModel);
            EXPECT_GT(table.reachedFaces, 0u);
            EXPECT_GT(top.reachedFaces, 0u);
            if (view.partLit)
            {
                EXPECT_GE(table.litFaces * 2, table.litFaces + table.reachedFaces)
                    << table.litFaces << " of " << table.litFaces + table.reachedFaces;
                EXPECT_GE(top.litFaces * 3, top.litFaces + top.reachedFaces)
                    << top.litFaces << " of " << top.litFaces + top.reachedFaces;
            }
        }
    }
    // A die half way over its edge, at the board's near side.
    camera->Set(startEye, target, up);
    std::copy(std::begin(StartLightPosition), std::end(StartLightPosition), lightPosition);
    matchAnimation.PlaceBoard(CBoardTurn());
    ASSERT_EQ(SelectPiece(0), StepAllowed);
    RenderPicture("");
    ASSERT_EQ(StepPiece(NextRow), StepAllowed);
    matchAnimation.Update(RollSeconds / 2.0f, matchSession);
    EXPECT_EQ(DifferencesFromTheFilterEverywhere(), 0);
}
} // namespace
