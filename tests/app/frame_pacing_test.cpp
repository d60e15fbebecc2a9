// SPDX-License-Identifier: GPL-3.0-or-later
// Idle frames: a pass draws only when the picture can have changed, the
// ambient motion comes to rest when nothing changes, and the loop's sleep
// ends in time for the next timed thing.
#include "app/frame_pacing.h"

#include "common/net_status.h"
#include "common/settings.h"
#include "net/link_state.h"
#include "support/match_steps.h"
#include "ui/feedback.h"
#include "ui/frame_rate.h"
#include "ui/menu.h"

#include <gtest/gtest.h>

namespace
{
class FramePacing : public testing::Test
{
  protected:
    void SetUp() override { Reset(); }
    void TearDown() override { Reset(); }
    static void Reset()
    {
        settings = CSettings();
        // A new match with red to move, no notice, no chat, in play.
        ResetMatchState();
        screen.mode = Playing;
        matchAnimation = CMatchAnimation{};
        netLink.state = Idle;
        showFps = false;
        feedback.Clear();
        arrowOffset = 0.0f;
        arrowDirection = 1;
        InvalidateFrame();
    }
    // The first pass after a change draws; the pass after it, at once, not.
    static void Settle()
    {
        NextFrame(0.0, 0.0);
        ASSERT_EQ(NextFrame(0.0, 0.0), NoFrame);
    }
    static void SelectRedPiece() { ASSERT_EQ(SelectPiece(2), StepAllowed); }

    // Passes of `seconds` each for `total` seconds, as the loop makes them
    // while nothing changes: an ambient frame advances the arrow as drawing
    // does. Returns the frames drawn.
    static int Passes(double seconds, double total)
    {
        int frames = 0;
        double sinceFrame = 0.0;
        for (double t = 0.0; t < total; t += seconds)
        {
            sinceFrame += seconds;
            const FrameKind kind = NextFrame(seconds, sinceFrame);
            EXPECT_NE(kind, ChangedFrame);
            if (kind == AmbientFrame)
            {
                CMenu::AdvanceArrow(static_cast<float>(sinceFrame));
                sinceFrame = 0.0;
                ++frames;
            }
        }
        return frames;
    }
};
} // namespace

TEST_F(FramePacing, AtRestNothingIsDrawnAndEachChangeDrawsOnce)
{
    EXPECT_EQ(NextFrame(0.0, 0.0), ChangedFrame); // nothing drawn yet
    EXPECT_EQ(NextFrame(5.0, 5.0), NoFrame);      // however long it waits
    const struct
    {
        const char* what;
        void (*change)();
    } changes[] = {
        {"a piece taken",
         []
         {
             ReplaceMatch(
                 [](CMatch& match)
                 {
                     CPieceState taken = match.Piece(RedSide, 0);
                     taken.captured = true;
                     match.SetPiece(RedSide, 0, taken);
                 });
         }},
        {"the turn", [] { ReplaceMatch([](CMatch& match) { match.SetSideToMove(GreenSide); }); }},
        {"a selection", [] { SelectRedPiece(); }},
        {"a setting", [] { settings.reflections = true; }},
        {"the screen", [] { screen.mode = InGameMenu; }},
        {"a notice", [] { feedback.Tell("Select a die first"); }},
        // Network messages and timers change the HUD without any event.
        {"the peer's name", [] { settings.SetPlayerName(GreenSide, "Bob"); }},
        {"a lost connection's countdown",
         [] { netStatus.notice = "Connection lost, waiting 59 s for Bob to come back"; }},
        {"the match paused", [] { matchSession.SetPaused(true); }},
        {"a chat line", [] { netStatus.chatLines.AddLine("[Bob] hello"); }},
    };
    for (const auto& c : changes)
    {
        SCOPED_TRACE(c.what);
        c.change();
        EXPECT_EQ(NextFrame(0.0, 0.0), ChangedFrame);
        EXPECT_EQ(NextFrame(0.0, 0.0), NoFrame);
        Reset();
        Settle();
    }
    InvalidateFrame(); // a message was handled
    EXPECT_EQ(NextFrame(0.0, 0.0), ChangedFrame);
}

TEST_F(FramePacing, MotionAndFpsOnDrawEveryPass)
{
    Settle();
    const struct
    {
        const char* what;
        void (*start)();
    } motions[] = {
        {"a roll",
         []
         {
             SelectRedPiece();
             ASSERT_EQ(StepPiece(NextRow), StepAllowed);
         }},
        {"the board's half turn",
         []
         {
             CBoardTurn turn;
             turn.turning = true;
             matchAnimation.PlaceBoard(turn);
         }},
        {"fpson", [] { showFps = true; }},
        {"the selector's flash", [] { feedback.flashLeft = CFeedback::FlashSeconds; }},
    };
    for (const auto& m : motions)
    {
        SCOPED_TRACE(m.what);
        m.start();
        for (int pass = 0; pass < 3; ++pass)
        {
            EXPECT_EQ(NextFrame(AmbientRestSeconds, 0.0), ChangedFrame);
        }
        Reset();
        Settle();
    }
}

TEST_F(FramePacing, AmbientMotionIsDrawnAtItsOwnRate)
{
    const struct
    {
        const char* what;
        GameMode mode;
        bool selected;
        double framesPerSecond;
    } motions[] = {
        {"the main menu's arrow", MainMenu, false, MenuArrowFramesPerSecond},
        {"the in-game menu's arrow", InGameMenu, false, MenuArrowFramesPerSecond},
        {"the selector's drift", Playing, true, SelectorDriftFramesPerSecond},
    };
    for (const auto& m : motions)
    {
        SCOPED_TRACE(m.what);
        Reset();
        screen.mode = m.mode;
        if (m.selected)
        {
            SelectRedPiece();
        }
        Settle();
        const double period = 1.0 / m.framesPerSecond;
        EXPECT_EQ(NextFrame(period * 0.5, period * 0.5), NoFrame);
        EXPECT_EQ(NextFrame(period * 0.5, period), AmbientFrame);
        // The loop sleeps until the next one is due.
        EXPECT_NEAR(IdleWaitMilliseconds(period * 0.25), period * 750.0, 1.0);
    }
    Reset();
    Settle();
    // In play with nothing selected, nothing drifts.
    EXPECT_EQ(NextFrame(1.0, 1.0), NoFrame);
    EXPECT_EQ(IdleWaitMilliseconds(1.0), MaxIdleWaitMilliseconds);
}

TEST_F(FramePacing, AmbientMotionComesToRestWhenNothingChangesAndAChangeWakesIt)
{
    const double period = 1.0 / MenuArrowFramesPerSecond;
    for (const bool inMenu : {true, false})
    {
        SCOPED_TRACE(inMenu ? "the menu arrow" : "the selector's drift");
        Reset();
        screen.mode = inMenu ? MainMenu : Playing;
        if (!inMenu)
        {
            SelectRedPiece();
        }
        // The arrow is mid-swing, on its way out, when the time is up.
        arrowOffset = 7.0f;
        Settle();
        EXPECT_GT(Passes(period, AmbientRestSeconds), 0);
        const int homeward = Passes(period, 2.0);
        if (inMenu)
        {
            // It swings back to where it starts, and no further.
            EXPECT_GT(homeward, 0);
            EXPECT_EQ(arrowDirection, -1);
            EXPECT_LE(arrowOffset, 0.0f);
        }
        else
        {
            EXPECT_EQ(homeward, 0);
        }
        EXPECT_EQ(Passes(period, 30.0), 0);
        EXPECT_EQ(IdleWaitMilliseconds(30.0), MaxIdleWaitMilliseconds);

        InvalidateFrame(); // a key press, a click, the pointer moving
        EXPECT_EQ(NextFrame(0.0, 0.0), ChangedFrame);
        EXPECT_EQ(NextFrame(1.0, 1.0), AmbientFrame);
    }
}

TEST_F(FramePacing, TheSleepEndsInTimeForWhatIsTimed)
{
    Settle();
    EXPECT_EQ(IdleWaitMilliseconds(0.0), MaxIdleWaitMilliseconds);

    // A notice goes away on its own: the frame without it is drawn in time.
    feedback.Tell("Select a die first");
    NextFrame(0.0, 0.0);
    feedback.noticeLeft = 0.125f;
    EXPECT_EQ(IdleWaitMilliseconds(0.0), 125);
    feedback.Advance(0.125f);
    EXPECT_EQ(NextFrame(0.125, 0.125), ChangedFrame);
    EXPECT_EQ(IdleWaitMilliseconds(0.0), MaxIdleWaitMilliseconds);

    // A live connection moves only in the passes: the sleep stays short.
    settings.networkGame = true;
    EXPECT_EQ(IdleWaitMilliseconds(0.0), MaxIdleWaitMilliseconds); // chosen, not started
    for (const NetState state : {Starting, Connecting, Connected})
    {
        netLink.state = state;
        EXPECT_EQ(IdleWaitMilliseconds(0.0), ServiceWaitMilliseconds) << state;
    }
    netLink.state = Idle;
    netStatus.notice = "Colours settled"; // a notice that runs out
    EXPECT_EQ(IdleWaitMilliseconds(0.0), ServiceWaitMilliseconds);
}
