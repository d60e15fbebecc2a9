// Idle frames: a pass draws only when the picture can have changed.
#include "app/frame_pacing.h"

#include "common/settings.h"
#include "game/game.h"
#include "game/player.h"
#include "ui/feedback.h"
#include "ui/frame_rate.h"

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
        game.mode = Playing;
        game.boardTurning = false;
        game.currentPlayer = RedSide;
        for (PickName& square : game.board)
        {
            square = EmptySquare;
        }
        players[RedSide].ResetMoveState();
        players[GreenSide].ResetMoveState();
        showFps = false;
        settings.reflections = false;
        feedback.Clear();
        InvalidateFrame();
    }
    // The first pass after a change draws; the pass after it, at once, not.
    static void Settle()
    {
        NextFrame(0.0);
        ASSERT_EQ(NextFrame(0.0), NoFrame);
    }
};
} // namespace

TEST_F(FramePacing, AtRestNothingIsDrawnAndEachChangeDrawsOnce)
{
    EXPECT_EQ(NextFrame(0.0), ChangedFrame); // nothing drawn yet
    EXPECT_EQ(NextFrame(5.0), NoFrame);      // however long it waits
    const struct
    {
        const char* what;
        void (*change)();
    } changes[] = {
        {"a piece taken", [] { game.board[10] = RedPickBase; }},
        {"the turn", [] { game.currentPlayer = GreenSide; }},
        {"a setting", [] { settings.reflections = true; }},
        {"the screen", [] { game.mode = InGameMenu; }},
    };
    for (const auto& c : changes)
    {
        SCOPED_TRACE(c.what);
        c.change();
        EXPECT_EQ(NextFrame(0.0), ChangedFrame);
        EXPECT_EQ(NextFrame(0.0), NoFrame);
        Reset();
        Settle();
    }
    InvalidateFrame(); // a message was handled
    EXPECT_EQ(NextFrame(0.0), ChangedFrame);
}

TEST_F(FramePacing, MotionAndFpsOnDrawEveryPass)
{
    Settle();
    const struct
    {
        const char* what;
        void (*start)();
    } motions[] = {
        {"a roll", [] { players[RedSide].pieces[3].rollDir = NextRow; }},
        {"the board's half turn", [] { game.boardTurning = true; }},
        {"fpson", [] { showFps = true; }},
        {"the selector's flash", [] { feedback.flashLeft = CFeedback::FlashSeconds; }},
    };
    for (const auto& m : motions)
    {
        SCOPED_TRACE(m.what);
        m.start();
        for (int pass = 0; pass < 3; ++pass)
        {
            EXPECT_EQ(NextFrame(0.0), ChangedFrame);
        }
        Reset();
        Settle();
    }
}

TEST_F(FramePacing, AmbientMotionIsDrawnAtItsOwnRate)
{
    game.mode = MainMenu; // the menu arrow swings
    Settle();
    const double period = 1.0 / AmbientFramesPerSecond;
    EXPECT_EQ(NextFrame(period * 0.5), NoFrame);
    EXPECT_EQ(NextFrame(period), AmbientFrame);
    Reset();
    Settle();
    EXPECT_EQ(NextFrame(period), NoFrame); // in play with nothing selected, nothing drifts
}
