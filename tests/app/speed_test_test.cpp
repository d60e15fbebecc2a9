// SPDX-License-Identifier: GPL-3.0-or-later
// The built-in speed test: which configuration it suggests, and a short run
// on the real GL with the program's own art (figures are not checked here:
// speed belongs to the benchmarks).
#include "app/speed_test.h"

#include "app/match_start.h"
#include "common/match_state.h"
#include "common/settings.h"
#include "support/art_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace
{
using Rates = double[ShadingConfigurationCount];

class SpeedTestGL : public ArtGLTest
{
  protected:
    void SetUp() override
    {
        ArtGLTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
        {
            return;
        }
        screen.mode = MainMenu;
        settings.networkGame = false;
    }
    void TearDown() override
    {
        if (screen.mode != MainMenu)
        {
            CloseGame();
            screen.mode = MainMenu;
        }
        settings.networkGame = false;
        ArtGLTest::TearDown();
    }
    int Lines(const std::string& start) const
    {
        int count = 0;
        for (const std::string& line : log)
        {
            count += line.rfind(start, 0) == 0 ? 1 : 0;
        }
        return count;
    }
};
} // namespace

TEST(SpeedTestSuggestion, RichestAboveThirtyElseTheFastest)
{
    struct Case
    {
        Rates fps;
        int expected;
    };
    const Case cases[] = {
        {{200, 150, 120, 90, 80, 60, 45}, 6}, // everything keeps up
        {{200, 150, 120, 29, 80, 25, 20}, 4}, // the richest one above 30, not the last
        {{60, 0, 40, 0, 0, 0, 0}, 2},         // not measured counts as nothing
        {{30, 20, 10, 5, 5, 5, 5}, 0},        // 30 exactly is enough
        {{12, 25, 8, 3, 3, 3, 3}, 1},         // none keeps up: the fastest
        {{0, 0, 0, 0, 0, 0, 0}, -1},          // nothing measured
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(SuggestedConfiguration(c.fps), c.expected);
    }
}

TEST_F(SpeedTestGL, FromTheMenuMeasuresEveryConfigurationAndPutsEverythingBack)
{
    ASSERT_TRUE(SelectShaderMode(PhongMode));
    settings.shadows = true;
    RunSpeedTest(0.02);
    EXPECT_EQ(Lines("Speed test: "), ShadingConfigurationCount);
    EXPECT_EQ(Lines("Speed test suggests: ") + Lines("Nothing keeps 30 fps here"), 1);
    EXPECT_EQ(screen.mode, MainMenu); // the game started for the test is closed again
    EXPECT_EQ(settings.shaderMode, 1);
    EXPECT_TRUE(settings.shadows);
    EXPECT_FALSE(settings.reflections);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// The dialog's figures: each configuration's frames per second, and the
// progress from none done to all done, one step a configuration.
TEST_F(SpeedTestGL, ReportsEveryFigureAndItsProgress)
{
    static std::vector<std::pair<int, int>> steps;
    steps.clear();
    SpeedTestFps fps = {};
    const int suggested =
        RunSpeedTest(0.02, &fps, [](int done, int total) { steps.emplace_back(done, total); });
    ASSERT_EQ(steps.size(), static_cast<size_t>(ShadingConfigurationCount + 1));
    for (int i = 0; i <= ShadingConfigurationCount; ++i)
    {
        EXPECT_EQ(steps[i], std::make_pair(i, ShadingConfigurationCount));
    }
    for (int i = 0; i < ShadingConfigurationCount; ++i)
    {
        EXPECT_EQ(fps[i] > 0.0, ConfigurationAvailable(ShadingConfigurations[i])) << i;
    }
    EXPECT_EQ(suggested, SuggestedConfiguration(fps));
    const std::string table = SpeedTestTable(fps);
    EXPECT_EQ(std::count(table.begin(), table.end(), '\n'), ShadingConfigurationCount - 1);
    EXPECT_EQ(table.find(ShadingConfigurations[0].name), 0u);
}

TEST_F(SpeedTestGL, RefusedDuringANetworkGame)
{
    settings.networkGame = true;
    screen.mode = Playing;
    RunSpeedTest(0.02);
    EXPECT_EQ(Lines("The speed test does not run during a network game."), 1);
    EXPECT_EQ(Lines("Speed test suggests: "), 0);
    screen.mode = MainMenu;
}
