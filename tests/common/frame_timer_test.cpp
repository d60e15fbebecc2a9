// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/window_proc.h"
#include "common/frame_timer.h"
#include "platform/sys_events.h"
#include "platform/sys_time.h"

#include <gtest/gtest.h>

TEST(FrameTimer, DeltaAcrossClockWrapIsSmall)
{
    CFrameTimer timer;
    // Sixteen ticks before the 32-bit clock wraps: unsigned subtraction gives 0x10 - 0xFFFFFFF0 =
    // 0x20, so the wrap needs no special case.
    timer.lastTime = 0xFFFFFFF0u;
    timer.Advance(0x00000010u); // 32 ms later, past the wrap
    EXPECT_FLOAT_EQ(timer.frameSeconds, 0.032f);
    EXPECT_EQ(timer.lastTime, 0x10u);
    EXPECT_EQ(timer.frameCount, 1u);
}

TEST(FrameTimer, FpsSetWhenSecondReachedExactly)
{
    CFrameTimer timer;
    // A new timer counts from 0, so this is already a frame of 0.25 s; quarters are exact in
    // binary, so four of them add up to 1.0 without rounding.
    timer.Advance(250);
    timer.Advance(500);
    timer.Advance(750);
    EXPECT_EQ(timer.fps, 0u);
    timer.Advance(1000); // accumulates exactly 1.0 s: this frame counts
    EXPECT_EQ(timer.fps, 4u);
    EXPECT_EQ(timer.frameCount, 0u);
    EXPECT_FLOAT_EQ(timer.secondAccumulator, 0.0f);
}

TEST(FrameTimer, FpsWaitsBelowOneSecond)
{
    CFrameTimer timer;
    timer.Advance(999);
    EXPECT_EQ(timer.fps, 0u);
    EXPECT_EQ(timer.frameCount, 1u);
    timer.Advance(1000);
    EXPECT_EQ(timer.fps, 2u);
}

TEST(FrameTimer, EnableMessageForgetsTimeAway)
{
    frameTimer.lastTime = SysMilliseconds() - 60000; // a minute in a dialog
    SysMessage enable;
    enable.type = SysMessageType::Enable;
    // Without this message the next update would measure about 60 s; the bound of 1 s below leaves
    // room for a slow machine.
    MainWndProc(enable);
    frameTimer.Update();
    EXPECT_LT(frameTimer.frameSeconds, 1.0f);
}
