// SPDX-License-Identifier: GPL-3.0-or-later
// The frame loop preloads a game while the main menu shows, one slice a
// pass, whether the pass draws or not.
#include "app/entry.h"
#include "common/frame_timer.h"
#include "input/screens_fixture.h"
#include "platform/sys_time.h"
#include "render/scene.h"

#include <algorithm>

TEST_F(Screens, TheMenuPreloadsAGameOneSliceAPass)
{
    frameTimer.lastTime = SysMilliseconds();
    ASSERT_TRUE(PreloadPending());
    // Thirteen slices: seven models without textures, six sky faces.
    constexpr int MaxPasses = 40;
    int passes = 0;
    while (PreloadPending() && passes < MaxPasses)
    {
        RunFrame();
        ++passes;
    }
    EXPECT_FALSE(PreloadPending()) << "after " << passes << " passes";
    StartGame();
    EXPECT_EQ(screen.mode, Playing);
    EXPECT_EQ(std::count(messageLog->begin(), messageLog->end(), "Loading model: Assets/board.3ds"),
              1);
}
