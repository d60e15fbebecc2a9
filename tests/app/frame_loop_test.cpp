// SPDX-License-Identifier: GPL-3.0-or-later
// The frame loop's passes on a real window, counted by the frames they draw:
// with nothing changing a pass draws nothing and sleeps; a key press, a roll
// and "fpson" make passes draw; a roll started by the event that ended a
// sleep starts from its start.
#include "ai/computer_player.h"
#include "app/console_commands.h"
#include "app/entry.h"
#include "app/frame_pacing.h"
#include "common/frame_timer.h"
#include "common/settings.h"
#include "input/screens_fixture.h"
#include "platform/keys.h"
#include "platform/sys_events.h"
#include "platform/sys_time.h"
#include "render/match_animation.h"
#include "ui/frame_rate.h"
#include "ui/hud.h"

#include <gtest/gtest.h>

namespace
{
constexpr int MaxPasses = 2000;

class FrameLoop : public Screens
{
  protected:
    void SetUp() override
    {
        Screens::SetUp();
        settings.networkGame = false;
        StartGame();
        ASSERT_EQ(screen.mode, Playing);
    }

    // The frames that `passes` passes draw.
    static uint64_t DrawnBy(int passes)
    {
        const uint64_t before = FramesDrawn();
        for (int i = 0; i < passes; ++i)
        {
            RunFrame();
        }
        return FramesDrawn() - before;
    }

    // Passes until one draws nothing; false if none did within MaxPasses.
    static bool Settle()
    {
        for (int i = 0; i < MaxPasses; ++i)
        {
            if (DrawnBy(1) == 0)
            {
                return true;
            }
        }
        return false;
    }

    static SysMessage KeyDown(int key)
    {
        SysMessage message;
        message.type = SysMessageType::KeyDown;
        message.a = key;
        return message;
    }

    // One pass that finds `milliseconds` gone since the pass before, as the
    // frame timer measures them.
    static void PassAfter(uint32_t milliseconds)
    {
        frameTimer.lastTime = SysMilliseconds() - milliseconds;
        RunFrame();
    }

    // A demonstration at one computer, just won by green.
    static void WonDemonstration()
    {
        settings.playedBy[RedSide] = ComputerEasy;
        settings.playedBy[GreenSide] = ComputerEasy;
        StartGame();
        ASSERT_TRUE(DemonstrationRunning());
        CMatch won = CMatch::Starting(RedSide);
        won.SetWinner(GreenSide);
        matchSession.Replace(won);
    }

    // Takes what the window system has queued for the test's window (its
    // showing, its focus), as the loop would, so that a sleep lasts.
    static void TakeWindowEvents()
    {
        SysMessage message;
        while (SysPollMessage(&message))
        {
        }
    }
};
} // namespace

TEST_F(FrameLoop, NothingChangingDrawsNothingAndAKeyPressDraws)
{
    ASSERT_TRUE(Settle());
    EXPECT_EQ(DrawnBy(3), 0u);
    HandleMessage(KeyDown(Key::Home)); // the camera back to its place, where it is
    EXPECT_EQ(DrawnBy(1), 1u);
    EXPECT_EQ(DrawnBy(2), 0u);
}

TEST_F(FrameLoop, ARollDrawsEveryPassUntilItEnds)
{
    ASSERT_TRUE(Settle());
    ASSERT_EQ(SelectPiece(3), StepAllowed);
    HandleMessage(KeyDown(Key::Up));
    ASSERT_TRUE(matchSession.Rolling());
    int passes = 0;
    for (; passes < MaxPasses && matchSession.Rolling(); ++passes)
    {
        EXPECT_EQ(DrawnBy(1), 1u) << "pass " << passes;
    }
    EXPECT_FALSE(matchSession.Rolling());
    EXPECT_GT(passes, 1);
}

TEST_F(FrameLoop, FpsOnDrawsEveryPassAndFpsOffLetsItRest)
{
    ASSERT_TRUE(Settle());
    ExecuteCommand("fpson");
    EXPECT_EQ(DrawnBy(5), 5u);
    ExecuteCommand("fpsoff");
    EXPECT_TRUE(Settle());
    EXPECT_EQ(DrawnBy(2), 0u);
}

TEST_F(FrameLoop, ARollStartedAfterASleepStartsFromItsStart)
{
    TakeWindowEvents();
    ASSERT_TRUE(Settle()); // its last pass slept, for as long as nothing came
    ASSERT_EQ(SelectPiece(3), StepAllowed);
    HandleMessage(KeyDown(Key::Up));
    ASSERT_EQ(DrawnBy(1), 1u);
    // The first frame of the roll moved it by the time since the loop woke,
    // not by the sleep before: far less than a quarter of its 90 degrees.
    EXPECT_TRUE(matchAnimation.Roll().Of(RedSide, 3));
    EXPECT_LT(matchAnimation.Roll().degrees, 20.0f);
}

TEST_F(FrameLoop, AWonDemonstrationShowsItsWinnerThenPlaysAgainAfterTenSeconds)
{
    WonDemonstration();
    PassAfter(0); // the pass that sees the win starts the wait
    EXPECT_EQ(DemonstrationSecondsLeft(), 10);
    // The loop keeps passing while it waits, and draws as the count goes down.
    EXPECT_EQ(IdleWaitMilliseconds(0.0), ServiceWaitMilliseconds);
    PassAfter(4000);
    EXPECT_EQ(DemonstrationSecondsLeft(), 6);
    const uint64_t drawn = FramesDrawn();
    PassAfter(1000);
    EXPECT_EQ(DemonstrationSecondsLeft(), 5);
    EXPECT_EQ(FramesDrawn(), drawn + 1);
    PassAfter(4500);
    EXPECT_TRUE(matchSession.Match().IsOver());
    EXPECT_EQ(matchSession.Match().Winner(), GreenSide);
    EXPECT_EQ(DemonstrationSecondsLeft(), 1);
    PassAfter(600);
    // A new match, played by the computer on both sides again.
    EXPECT_EQ(screen.mode, Playing);
    EXPECT_FALSE(matchSession.Match().IsOver());
    EXPECT_TRUE(DemonstrationRunning());
    EXPECT_EQ(DemonstrationSecondsLeft(), 0);
}

TEST_F(FrameLoop, AKeyOrAClickDuringAWonDemonstrationsWaitReturnsToTheMenuForGood)
{
    for (const SysMessageType input : {SysMessageType::KeyDown, SysMessageType::LButtonDown})
    {
        WonDemonstration();
        PassAfter(0);
        PassAfter(3000);
        SysMessage message;
        message.type = input;
        message.a = input == SysMessageType::KeyDown ? Key::Space : 400;
        message.b = 300;
        HandleMessage(message);
        EXPECT_EQ(screen.mode, MainMenu);
        PassAfter(11000);
        EXPECT_EQ(screen.mode, MainMenu);
        EXPECT_EQ(DemonstrationSecondsLeft(), 0);
    }
}
