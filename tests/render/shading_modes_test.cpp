// SPDX-License-Identifier: GPL-3.0-or-later
// The three shading modes with the program's own art on the real GL, told
// apart on the rendered pictures: over the board a fifth of the pixels or
// more change between any two modes, normal mapping shows the relief of the
// squares where the light grazes them, and Phong the highlights that fixed
// function lacks.
#include "common/settings.h"
#include "game/board.h"
#include "gpu/shader_program.h"
#include "render/view_placement.h"
#include "support/art_fixture.h"
#include "support/picture.h"
#include "support/scene_fixture.h"
#include "ui/hud.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>

namespace
{
constexpr float BoardTopY = 2.5f;
// The board's outline with its frame, a little outside the playing area.
constexpr float FrameHalfX = 24.5f;
constexpr float FrameHalfZ = 27.25f;

// The board's outline on the screen, its corners projected in order.
struct BoardAndFrame
{
    int x[4] = {};
    int y[4] = {};

    BoardAndFrame()
    {
        const float corners[4][2] = {{-FrameHalfX, FrameHalfZ},
                                     {FrameHalfX, FrameHalfZ},
                                     {FrameHalfX, -FrameHalfZ},
                                     {-FrameHalfX, -FrameHalfZ}};
        for (int i = 0; i < 4; ++i)
        {
            Project(corners[i][0], BoardTopY, corners[i][1], &x[i], &y[i]);
        }
    }

    bool Holds(int px, int py) const
    {
        for (int i = 0; i < 4; ++i)
        {
            const int j = (i + 1) % 4;
            const long side = static_cast<long>(x[j] - x[i]) * (py - y[i]) -
                              static_cast<long>(y[j] - y[i]) * (px - x[i]);
            if (side > 0)
            {
                return false;
            }
        }
        return true;
    }
};

// A pixel differs when one of its channels moves by more than 2 % of the
// full scale.
bool Differ(const uint8_t* a, const uint8_t* b)
{
    for (int c = 0; c < 3; ++c)
    {
        if (std::abs(a[c] - b[c]) * 50 > 255)
        {
            return true;
        }
    }
    return false;
}

// How the board's pixels differ between two pictures: the share that
// differ, and of those the share brighter in the second.
struct Change
{
    double differing = 0.0;
    double brighter = 0.0;
};

Change Compare(const Picture& a, const Picture& b, const BoardAndFrame& board)
{
    int inside = 0;
    int differing = 0;
    int brighter = 0;
    for (int y = 0; y < a.height; ++y)
    {
        for (int x = 0; x < a.width; ++x)
        {
            if (board.Holds(x, y))
            {
                ++inside;
                const uint8_t* p = a.At(x, y);
                const uint8_t* q = b.At(x, y);
                if (Differ(p, q))
                {
                    ++differing;
                    brighter += q[0] + q[1] + q[2] > p[0] + p[1] + p[2] ? 1 : 0;
                }
            }
        }
    }
    Change change;
    change.differing = inside > 0 ? static_cast<double>(differing) / inside : 0.0;
    change.brighter = differing > 0 ? static_cast<double>(brighter) / differing : 0.0;
    return change;
}

class ShadingModes : public ArtMatchTest
{
  protected:
    Picture Draw(ShaderMode mode, const char* path)
    {
        EXPECT_TRUE(SelectShaderMode(mode));
        settings.graphics.shadows = false;
        settings.graphics.reflections = false;
        return RenderPicture(path);
    }
};
} // namespace

// The same position in each mode from both sides, without shadows or
// reflections so that only the lighting changes. Phong adds highlights to
// fixed function: what changes is nearly all brighter. Normal mapping adds
// relief to Phong: the slopes toward the light brighter, those away from it
// darker, neither a small part. The pictures from behind red are kept for a
// person to compare.
TEST_F(ShadingModes, AFifthOfTheBoardChangesBetweenAnyTwoModes)
{
    std::unique_ptr<CHud> shown = std::move(hud);
    struct Pair
    {
        int from;
        int to;
        double leastBrighter;
        double mostBrighter;
    };
    const Pair pairs[] = {{0, 1, 0.9, 1.0}, {1, 2, 0.25, 0.75}, {0, 2, 0.0, 1.0}};
    const char* const names[3] = {"fixed function", "Phong", "normal mapping"};
    for (int side : {RedSide, GreenSide})
    {
        SCOPED_TRACE(testing::Message() << "seen from behind side " << side);
        PlaceViewForSide(side);
        const BoardAndFrame board;
        const bool kept = side == RedSide;
        const Picture pictures[3] = {
            Draw(FixedFunctionMode, kept ? "picture-shading-fixed.png" : ""),
            Draw(PhongMode, kept ? "picture-shading-phong.png" : ""),
            Draw(NormalMapMode, kept ? "picture-shading-normalmap.png" : ""),
        };
        for (const Pair& pair : pairs)
        {
            SCOPED_TRACE(testing::Message() << names[pair.from] << " to " << names[pair.to]);
            const Change change = Compare(pictures[pair.from], pictures[pair.to], board);
            EXPECT_GE(change.differing, 0.2);
            EXPECT_GE(change.brighter, pair.leastBrighter);
            EXPECT_LE(change.brighter, pair.mostBrighter);
            RecordProperty(std::string(names[pair.from]) + " / " + names[pair.to] + " side " +
                               std::to_string(side),
                           std::to_string(change.differing) + " differ, " +
                               std::to_string(change.brighter) + " of them brighter");
        }
    }
    hud = std::move(shown);
}
