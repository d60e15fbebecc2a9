// SPDX-License-Identifier: GPL-3.0-or-later
// The program started in windows of other shapes than the usual 4:3: a tall
// one, a wide one and full HD. The whole board, its frame included, lies
// inside the window from either side's view, and the HUD's turn and status
// lines fit their areas whole, in a smaller size where the full one is too
// wide. Writes picture-tall.png, picture-wide.png and picture-fullhd.png.
#include "app/entry.h"
#include "app/match_start.h"
#include "common/error.h"
#include "common/frame_timer.h"
#include "common/gl_window.h"
#include "common/match_state.h"
#include "common/settings.h"
#include "render/camera.h"
#include "render/view_placement.h"
#include "support/picture.h"
#include "ui/feedback.h"
#include "ui/hud.h"
#include "ui/hud_lines.h"

#include <GL/glu.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
struct WindowShape
{
    const char* picture;
    int width;
    int height;
};

class WindowShapes : public ::testing::TestWithParam<WindowShape>
{
  protected:
    void SetUp() override
    {
        settings.fullscreen = false;
        settings.screenWidth = GetParam().width;
        settings.screenHeight = GetParam().height;
        settings.networkGame = false;
        try
        {
            Initialise();
        }
        catch (const CERROR& error)
        {
            GTEST_FAIL() << "start-up failed: " << error.message;
        }
        frameTimer.frameSeconds = 0.0f;
        StartGame();
        ASSERT_EQ(screen.mode, Playing);
        ASSERT_NE(hud, nullptr);
    }

    void TearDown() override
    {
        if (hud != nullptr)
        {
            CloseGame();
        }
        Shutdown();
        feedback.Clear();
        settings = saved;
    }

    const CSettings saved = settings;
};

// The board's outer corners: the frame reaches 4.1 beyond the squares (22
// by 24.75 from the middle), from the table up to its rim, and a die's top
// over the corner squares.
std::vector<Vec3> BoardCorners()
{
    std::vector<Vec3> corners;
    for (float x : {-26.1f, 26.1f})
    {
        for (float z : {-28.85f, 28.85f})
        {
            for (float y : {0.0f, 3.2f, 8.0f})
            {
                corners.push_back({x, y, z});
            }
        }
    }
    return corners;
}
} // namespace

TEST_P(WindowShapes, TheWholeBoardIsInSightFromEitherSide)
{
    const WindowShape shape = GetParam();
    ASSERT_EQ(mainWindow->width, shape.width);
    ASSERT_EQ(mainWindow->height, shape.height);
    for (int side : {RedSide, GreenSide})
    {
        PlaceViewForSide(side);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        camera->Apply();
        GLdouble model[16];
        GLdouble projection[16];
        GLint viewport[4];
        glGetDoublev(GL_MODELVIEW_MATRIX, model);
        glGetDoublev(GL_PROJECTION_MATRIX, projection); // the window's own
        glGetIntegerv(GL_VIEWPORT, viewport);
        ASSERT_EQ(viewport[2], shape.width);
        ASSERT_EQ(viewport[3], shape.height);
        for (const Vec3& c : BoardCorners())
        {
            GLdouble wx = 0, wy = 0, wz = 0;
            ASSERT_TRUE(gluProject(c.x, c.y, c.z, model, projection, viewport, &wx, &wy, &wz));
            EXPECT_GT(wx, 0.0) << "side " << side << " corner " << c.x << "," << c.y << "," << c.z;
            EXPECT_LT(wx, shape.width) << "side " << side << " corner " << c.x << "," << c.z;
            EXPECT_GT(wy, 0.0) << "side " << side << " corner " << c.x << "," << c.z;
            EXPECT_LT(wy, shape.height) << "side " << side << " corner " << c.x << "," << c.z;
        }
    }
    PlaceViewForSide(RedSide);
}

// Long names and the longest status lines: each is printed whole, in the
// full size where it fits and never below the smallest fitted size.
TEST_P(WindowShapes, TheHudLinesFitWhole)
{
    settings.playerNames[RedSide] = "Brunhilde of Valdoran";
    settings.playerNames[GreenSide] = "Sigismund the Patient";
    CMatch match = CMatch::Starting(RedSide);
    CMoveState move;
    move.selected = 3;
    move.movesLeft = 4;
    move.stepCount = 1;
    match.SetMove(move);
    matchSession.Replace(match);
    feedback.Refuse(RefusedThirdSegment);
    RenderPicture(GetParam().picture);

    const HudRect& turn = hud->layout.turnArea;
    const HudRect& status = hud->layout.statusArea;
    const int32_t turnWidth = turn.right - turn.left - 12; // less the band's padding
    const int32_t statusWidth = status.right - status.left - 12;
    const std::string turnText = CHud::TurnText();
    const CBitmapFont& turnFont = hud->FittingFont(*hud->smallFont, turnText, turnWidth);
    EXPECT_LE(turnFont.TextWidth(turnText), turnWidth) << turnText;
    // Readable still: no smaller than two thirds of the layout's size.
    EXPECT_GE(3 * turnFont.lineHeight, 2 * hud->smallFont->lineHeight) << turnFont.lineHeight;
    const std::vector<std::string> lines = HudStatusLines();
    ASSERT_EQ(lines.size(), 2u);
    for (const std::string& line : lines)
    {
        const CBitmapFont& font = hud->FittingFont(*hud->smallFont, line, statusWidth);
        EXPECT_LE(font.TextWidth(line), statusWidth) << line;
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes, WindowShapes,
                         ::testing::Values(WindowShape{"picture-tall.png", 800, 1000},
                                           WindowShape{"picture-wide.png", 1280, 600},
                                           WindowShape{"picture-fullhd.png", 1920, 1080}),
                         [](const auto& info) {
                             return std::to_string(info.param.width) + "x" +
                                    std::to_string(info.param.height);
                         });
