// SPDX-License-Identifier: GPL-3.0-or-later
// The panel's drawing on the real GL: where its rows of text land, how the
// slide shortens it, and what is left out.
#include "common/frame_timer.h"
#include "ui/console.h"

#include "support/gl_context.h"

#include <GL/gl.h>

#include <string>
#include <vector>

namespace
{
constexpr int WindowWidth = 800;
constexpr int WindowHeight = 600;
constexpr Rgb TextColour = {30, 230, 30};
constexpr int CharsPerRow = 10;

class ConsoleDrawTest : public GLTest
{
  protected:
    void SetUp() override
    {
        GLTest::SetUp();
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(0, WindowWidth, WindowHeight, 0, -1, 1);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glDisable(GL_DEPTH_TEST);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        frameTimer.frameSeconds = 0.0f;
    }

    // A console whose text area holds exactly CharsPerRow characters a row.
    std::unique_ptr<CConsole> MakeConsole(int height)
    {
        auto panel = std::make_unique<CConsole>(0, 0, 0, 0, 30, 230, 30, 30, 30, 30);
        panel->Create("Courier", 14, 600, false);
        panel->SetGeometry(0, 0, 20 + CharsPerRow * panel->averageCharWidth, height);
        return panel;
    }

    void Redraw(CConsole& panel)
    {
        glClear(GL_COLOR_BUFFER_BIT);
        panel.Draw();
    }

    // For each text row from the bottom (row 0 is where the input line of an
    // open panel goes), the cell of its rightmost text pixel, or -1.
    static std::vector<int> RightmostCells(const CConsole& panel, int bottom, int rowCount)
    {
        std::vector<unsigned char> rgba(static_cast<size_t>(WindowWidth) * WindowHeight * 4);
        glReadPixels(0, 0, WindowWidth, WindowHeight, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
        std::vector<int> cells;
        for (int row = 0; row < rowCount; ++row)
        {
            const int baseline = bottom - panel.descent - 10 - row * panel.lineHeight;
            int rightmost = -1;
            for (int y = baseline - panel.ascent; y < baseline + panel.descent; ++y)
            {
                if (y < 0 || y >= WindowHeight)
                {
                    continue;
                }
                for (int x = 0; x < WindowWidth; ++x)
                {
                    const unsigned char* p =
                        &rgba[(static_cast<size_t>(WindowHeight - 1 - y) * WindowWidth + x) * 4];
                    if (p[0] == TextColour.r && p[1] == TextColour.g && p[2] == TextColour.b)
                    {
                        rightmost = std::max(rightmost, (x - 10) / panel.averageCharWidth);
                    }
                }
            }
            cells.push_back(rightmost);
        }
        return cells;
    }

    static bool IsBackground(int x, int overlayY)
    {
        const Rgb pixel = ReadPixel(x, WindowHeight - 1 - overlayY);
        return pixel.r > 0 && pixel.r == pixel.b;
    }
};
} // namespace

// Rows counted from the bottom of an open panel: the input line ":> _"
// (cell 3), then the newest line's rows, then the older line "older" (cell 4).
TEST_F(ConsoleDrawTest, LinesWrapByTheAverageWidthNewestAtTheBottom)
{
    struct Case
    {
        const char* name;
        std::string newest;
        std::vector<int> cells;
    };
    const Case cases[] = {
        {"exactly one row", std::string(CharsPerRow, 'B'), {3, 9, 4, -1}},
        {"one character more", std::string(CharsPerRow + 1, 'B'), {3, 0, 9, 4, -1}},
        {"empty line", "", {3, -1, 4, -1}},
        {"three rows", std::string(2 * CharsPerRow + 5, 'B'), {3, 4, 9, 9, 4, -1}},
        {"byte without a glyph", "\xC8", {3, 0, 4, -1}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        auto panel = MakeConsole(300);
        panel->lines->AddLine("older");
        panel->lines->AddLine(c.newest);
        panel->ToggleInstant();
        Redraw(*panel);
        EXPECT_EQ(RightmostCells(*panel, 300, static_cast<int>(c.cells.size())), c.cells);
    }
}

// A line whose first row would lie above the text area is left out whole,
// and so is every older line, even one that would still fit.
TEST_F(ConsoleDrawTest, LinesThatDoNotFitAreCutAtTheTop)
{
    auto panel = MakeConsole(0);
    const int height = 20 + panel->descent + 2 * panel->lineHeight + panel->lineHeight / 2;
    panel->SetGeometry(0, 0, panel->width, height);
    panel->lines->AddLine("old");
    panel->lines->AddLine(std::string(2 * CharsPerRow + 5, 'C'));
    panel->lines->AddLine("new");
    panel->ToggleInstant();
    Redraw(*panel);
    EXPECT_EQ(RightmostCells(*panel, height, 4), (std::vector<int>{3, 2, -1, -1}));
}

// The panel grows down from its top edge with its text, shows the input line
// only once Open, and a closing panel is gone in the frame that reaches 0.
TEST_F(ConsoleDrawTest, SlideDrawsAShortenedPanelWithoutTheInputLine)
{
    auto panel = MakeConsole(300);
    panel->lines->AddLine("hello");
    panel->Toggle();

    frameTimer.frameSeconds = 0.15f;
    Redraw(*panel);
    EXPECT_TRUE(IsBackground(5, 148));
    EXPECT_FALSE(IsBackground(5, 152));
    EXPECT_EQ(RightmostCells(*panel, 150, 2), (std::vector<int>{4, -1}));

    Redraw(*panel);
    EXPECT_EQ(panel->state, Open);
    EXPECT_TRUE(IsBackground(5, 298));
    EXPECT_EQ(RightmostCells(*panel, 300, 2), (std::vector<int>{4, -1}));

    Redraw(*panel);
    EXPECT_EQ(RightmostCells(*panel, 300, 2), (std::vector<int>{3, 4}));

    panel->Toggle();
    frameTimer.frameSeconds = 0.1f;
    Redraw(*panel);
    EXPECT_TRUE(IsBackground(5, 195));
    EXPECT_FALSE(IsBackground(5, 205));
    frameTimer.frameSeconds = 0.25f;
    Redraw(*panel);
    EXPECT_EQ(panel->state, Closed);
    EXPECT_FALSE(IsBackground(5, 2));
}

// A panel too narrow for 20 pixels and one character shows only its
// background.
TEST_F(ConsoleDrawTest, NarrowPanelDrawsNoText)
{
    auto panel = MakeConsole(300);
    panel->width = 20 + panel->averageCharWidth - 1;
    panel->lines->AddLine("hello");
    panel->ToggleInstant();
    Redraw(*panel);
    EXPECT_TRUE(IsBackground(panel->width - 2, 290));
    EXPECT_EQ(RightmostCells(*panel, 300, 2), (std::vector<int>{-1, -1}));
}
