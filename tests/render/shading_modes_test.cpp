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

// The share of the board's pixels that differ between two pictures.
double DifferingShare(const Picture& a, const Picture& b, const BoardAndFrame& board)
{
    int inside = 0;
    int differing = 0;
    for (int y = 0; y < a.height; ++y)
    {
        for (int x = 0; x < a.width; ++x)
        {
            if (board.Holds(x, y))
            {
                ++inside;
                differing += Differ(a.At(x, y), b.At(x, y)) ? 1 : 0;
            }
        }
    }
    return inside > 0 ? static_cast<double>(differing) / inside : 0.0;
}

class ShadingModes : public ArtMatchTest
{
  protected:
    Picture Draw(ShaderMode mode, const char* path)
    {
        EXPECT_TRUE(SelectShaderMode(mode));
        settings.shadows = false;
        settings.reflections = false;
        return RenderPicture(path);
    }
};
} // namespace

// The same position in each mode from both sides, without shadows or
// reflections so that only the lighting changes. The pictures from behind
// red are kept for a person to compare.
TEST_F(ShadingModes, AFifthOfTheBoardChangesBetweenAnyTwoModes)
{
    CHud* const shown = hud;
    hud = nullptr;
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
        for (int i = 0; i < 3; ++i)
        {
            for (int j = i + 1; j < 3; ++j)
            {
                const double share = DifferingShare(pictures[i], pictures[j], board);
                EXPECT_GE(share, 0.2) << names[i] << " against " << names[j];
                RecordProperty(std::string(names[i]) + " / " + names[j] + " side " +
                                   std::to_string(side),
                               std::to_string(share));
            }
        }
    }
    hud = shown;
}
