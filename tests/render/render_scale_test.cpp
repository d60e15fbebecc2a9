// SPDX-License-Identifier: GPL-3.0-or-later
// The render scale on the real GL with the program's own art: the 3D scene
// drawn at a share of the window's pixels and scaled up, the HUD over it at
// the window's own, and a frame that redraws a rectangle still showing what
// a whole redraw at that scale shows.
#include "common/frame_timer.h"
#include "common/match_state.h"
#include "common/settings.h"
#include "gpu/extensions.h"
#include "gpu/shader_program.h"
#include "render/scene_cache.h"
#include "support/art_fixture.h"
#include "support/match_steps.h"
#include "support/picture.h"
#include "support/scene_fixture.h"
#include "ui/hud.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

namespace
{
class RenderScale : public ArtMatchTest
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
        ASSERT_TRUE(SelectShaderMode(NormalMapMode));
        settings.graphics.shadows = true;
        settings.graphics.reflections = true;
    }

    Picture At(int scale, bool withHud)
    {
        settings.graphics.renderScale = scale;
        std::unique_ptr<CHud> shown;
        if (!withHud)
        {
            shown = std::move(hud);
        }
        InvalidateSceneCache();
        Picture picture = RenderPicture("");
        if (!withHud)
        {
            hud = std::move(shown);
        }
        return picture;
    }
};

bool Same(const uint8_t* a, const uint8_t* b)
{
    return a[0] == b[0] && a[1] == b[1] && a[2] == b[2];
}

int Distance(const uint8_t* a, const uint8_t* b)
{
    return std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]);
}
} // namespace

// At 75 and 50 % the scene's image is that share of the window each way;
// the HUD's pixels are the ones drawn at 100 %, the scene round them is the
// same picture, softer.
TEST_F(RenderScale, TheSceneIsDrawnSmallerAndTheHudAtTheWindowsOwnPixels)
{
    const Picture full = At(100, true);
    const Picture bare = At(100, false);
    int width = 0;
    int height = 0;
    SceneImageSize(&width, &height);
    EXPECT_EQ(width, 800);
    EXPECT_EQ(height, 600);
    struct Case
    {
        int scale;
        int width;
        int height;
    };
    for (const Case& c : {Case{75, 600, 450}, Case{50, 400, 300}})
    {
        SCOPED_TRACE(testing::Message() << "scale " << c.scale);
        const Picture scaled = At(c.scale, true);
        SceneImageSize(&width, &height);
        EXPECT_EQ(width, c.width);
        EXPECT_EQ(height, c.height);
        ASSERT_EQ(scaled.width, full.width);
        ASSERT_EQ(scaled.height, full.height);
        int hud = 0;
        int hudSame = 0;
        int scene = 0;
        int sceneSame = 0;
        long sceneDistance = 0;
        for (int y = 0; y < full.height; ++y)
        {
            for (int x = 0; x < full.width; ++x)
            {
                const bool hudPixel = !Same(full.At(x, y), bare.At(x, y));
                const bool same = Same(full.At(x, y), scaled.At(x, y));
                if (hudPixel)
                {
                    ++hud;
                    hudSame += same ? 1 : 0;
                }
                else
                {
                    ++scene;
                    sceneSame += same ? 1 : 0;
                    sceneDistance += Distance(full.At(x, y), scaled.At(x, y));
                }
            }
        }
        ASSERT_GT(hud, 10000);
        EXPECT_GE(hudSame, hud * 8 / 10) << "of the HUD's " << hud << " pixels";
        EXPECT_LE(sceneSame, scene / 2) << "the scene was not drawn smaller";
        EXPECT_LT(static_cast<double>(sceneDistance) / scene, 16.0) << "the scene looks different";
    }
}

// While a die rolls at 50 %, each frame redraws a rectangle of the small
// image and shows exactly what a whole redraw at 50 % shows.
TEST_F(RenderScale, ARollAtHalfScaleRedrawsARectangleAndMatchesAWholeRedraw)
{
    settings.graphics.renderScale = 50;
    ASSERT_EQ(SelectPiece(3), StepAllowed);
    PlayPicture("");
    PlayPicture("");
    ASSERT_EQ(StepPiece(NextRow), StepAllowed);
    frameTimer.frameSeconds = RollSeconds / 7.0f;
    int regions = 0;
    int frames = 0;
    while (matchSession->Rolling() && frames < 20)
    {
        const Picture kept = PlayPicture("");
        regions += LastSceneRedraw() == SceneRedraw::Region ? 1 : 0;
        InvalidateSceneCache();
        const Picture whole = RenderPicture("");
        EXPECT_EQ(CountDifferentPixels(kept, whole), 0) << "frame " << frames;
        ++frames;
    }
    EXPECT_GE(regions, frames - 2) << "frames " << frames;
    frameTimer.frameSeconds = 0.0f;
}
