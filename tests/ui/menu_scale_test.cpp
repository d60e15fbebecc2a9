// SPDX-License-Identifier: GPL-3.0-or-later
// The main menu drawn by the program in a 1280 x 720 and a 3840 x 2160
// window: its painted labels take the same share of the window's height and
// lie at the same place in it. Writes picture-menu-720p.png and
// picture-menu-4k.png.
#include "app/entry.h"
#include "app/program.h"
#include "common/error.h"
#include "common/frame_timer.h"
#include "common/match_state.h"
#include "common/settings.h"
#include "support/picture.h"
#include "ui/menu.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

namespace
{
// The bright gold labels' rows and columns in the window: the box round them.
struct LabelBox
{
    int left = 1 << 30;
    int right = -1;
    int top = 1 << 30;
    int bottom = -1;
};

LabelBox Labels(const Picture& picture, const CMenu& shown)
{
    LabelBox box;
    for (int y = shown.PanelTop(); y < shown.PanelTop() + shown.PanelPixels(); ++y)
        for (int x = shown.PanelLeft(); x < shown.PanelLeft() + shown.PanelPixels(); ++x)
        {
            const uint8_t* c = picture.At(x, y);
            if (c[0] > 200 && c[1] > 140 && c[2] < 140)
            {
                box.left = std::min(box.left, x);
                box.right = std::max(box.right, x);
                box.top = std::min(box.top, y);
                box.bottom = std::max(box.bottom, y);
            }
        }
    return box;
}

LabelBox MenuAt(int width, int height, const char* picture)
{
    const CSettings saved = settings;
    settings.display.fullscreen = false;
    settings.display.screenWidth = width;
    settings.display.screenHeight = height;
    LabelBox box;
    std::optional<CProgram> program;
    program.emplace();
    try
    {
        program->Initialise();
        frameTimer.frameSeconds = 0.0f;
        screen->mode = MainMenu;
        box = Labels(RenderPicture(picture), *menu);
    }
    catch (const CERROR& error)
    {
        ADD_FAILURE() << "start-up failed: " << error.message;
    }
    program.reset();
    settings = saved;
    return box;
}
} // namespace

TEST(MenuScale, A4kWindowShowsTheMenuAtTheShareOfItsHeightThat720pDoes)
{
    const LabelBox small = MenuAt(1280, 720, "picture-menu-720p.png");
    const LabelBox large = MenuAt(3840, 2160, "picture-menu-4k.png");
    ASSERT_GT(small.bottom, small.top) << "labels drawn at 1280 x 720";
    ASSERT_GT(large.bottom, large.top) << "labels drawn at 3840 x 2160";
    const auto share = [](int a, int b, int whole) { return static_cast<double>(b - a) / whole; };
    EXPECT_NEAR(share(large.top, large.bottom, 2160), share(small.top, small.bottom, 720), 0.01);
    EXPECT_NEAR(share(large.left, large.right, 3840), share(small.left, small.right, 1280), 0.01);
    EXPECT_NEAR(large.top / 2160.0, small.top / 720.0, 0.01);
    EXPECT_NEAR(large.left / 3840.0, small.left / 1280.0, 0.01);
}
