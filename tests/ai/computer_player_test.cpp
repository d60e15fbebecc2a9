// SPDX-License-Identifier: GPL-3.0-or-later
// The computer at the board, without a window: its moves go to the session
// as Select and Step commands like a person's, one step per finished roll;
// it plays whole matches against itself; its search is dropped when the
// match closes or moves on; and the person's keys and picks never move its
// side.
#include "ai/computer_player.h"
#include "app/frame_pacing.h"
#include "app/match_start.h"
#include "common/match_state.h"
#include "common/settings.h"
#include "input/key_dispatch.h"
#include "input/screen_actions.h"
#include "platform/keys.h"
#include "render/match_animation.h"
#include "support/ai_positions.h"
#include "ui/feedback.h"
#include "ui/hud.h"
#include "ui/hud_lines.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>

namespace
{
class ComputerPlayer : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        StopComputerPlayers();
        SeedComputerPlayers(7);
        SearchLimits medium;
        medium.maxDepth = 2;
        medium.maxNodes = 3000;
        SetComputerLimits(Strength::Medium, medium);
        SetComputerLimits(Strength::Hard, medium);
    }
    void TearDown() override
    {
        StopComputerPlayers();
        SetComputerLimits(Strength::Medium, PlayLimits(Strength::Medium));
        SetComputerLimits(Strength::Hard, PlayLimits(Strength::Hard));
        ResetMatchState();
    }

    // A match at one computer from `start` with these players, being played.
    static void Play(SidePlayer red, SidePlayer green,
                     const CMatch& start = CMatch::Starting(RedSide))
    {
        matchSession.Begin(start, red, green, true, true);
        matchSession.TakeEvents();
        screen.mode = Playing;
    }

    // Frames of the computer's play; every roll that starts ends within the
    // frame, as the animation ends it. Returns how many steps started.
    static int RunFrames(int frames, float frameSeconds = 0.1f)
    {
        int steps = 0;
        for (int i = 0; i < frames; ++i)
        {
            ServiceComputerPlayers(frameSeconds);
            for (const CMatchEvent& event : matchSession.TakeEvents())
            {
                steps += event.kind == CMatchEvent::Stepped;
            }
            matchSession.RollFinished();
            matchSession.TakeOutbox();
            if (ComputerThinking(matchSession.Match().SideToMove()))
            {
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        }
        return steps;
    }
};
} // namespace

TEST_F(ComputerPlayer, PlaysWholeMatchesAgainstItself)
{
    const SidePlayer strengths[][2] = {{ComputerEasy, ComputerEasy},
                                       {ComputerMedium, ComputerEasy}};
    for (const auto& pair : strengths)
    {
        Play(pair[0], pair[1]);
        ASSERT_TRUE(DemonstrationRunning());
        int steps = 0;
        for (int i = 0; i < 40000 && !matchSession.Match().IsOver(); ++i)
        {
            steps += RunFrames(1);
        }
        EXPECT_TRUE(matchSession.Match().IsOver()) << pair[0] << " against " << pair[1];
        EXPECT_GT(steps, 0);
    }
}

TEST_F(ComputerPlayer, PlaysItsMoveStepByStepThroughTheSession)
{
    Play(Person, ComputerEasy, CMatch::Starting(GreenSide));
    const CMatch before = matchSession.Match();
    // The search runs first; nothing is selected until its move is known
    // and the pause has passed.
    ServiceComputerPlayers(0.0f);
    for (int i = 0; i < 5000 && ComputerThinking(GreenSide); ++i)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        ServiceComputerPlayers(0.0f);
    }
    ASSERT_FALSE(ComputerThinking(GreenSide));
    EXPECT_EQ(matchSession.Match().Move().selected, -1);
    ServiceComputerPlayers(ComputerPauseSeconds);
    const int index = matchSession.Match().Move().selected;
    ASSERT_GE(index, 0);
    const int steps = matchSession.Match().Move().movesLeft;

    // One step per finished roll: while the roll is shown no further step starts.
    int made = 0;
    ServiceComputerPlayers(ComputerPauseSeconds);
    while (matchSession.Rolling() && made <= MaxMoveSteps)
    {
        ++made;
        const CMatch rolling = matchSession.Match();
        ServiceComputerPlayers(0.1f);
        EXPECT_EQ(matchSession.Match(), rolling);
        matchSession.RollFinished();
        ServiceComputerPlayers(0.1f);
    }
    EXPECT_EQ(made, steps);
    EXPECT_EQ(matchSession.Match().SideToMove(), RedSide);

    // Each step went out as the computer's command for its piece, as a
    // person's goes.
    const std::vector<CCommand> sent = matchSession.TakeOutbox();
    ASSERT_EQ(static_cast<int>(sent.size()), steps);
    for (const CCommand& command : sent)
    {
        EXPECT_EQ(command.kind, CommandKind::Step);
        EXPECT_EQ(command.origin, CommandOrigin::Computer);
        EXPECT_EQ(command.side, GreenSide);
        EXPECT_EQ(command.index, index);
    }

    // The move was a legal move of the match it was found in.
    CMoveList list;
    GenerateMoves(before, &list);
    bool legal = false;
    for (int i = 0; i < list.count; ++i)
    {
        legal = legal || AfterMove(before, list.moves[i]) == matchSession.Match();
    }
    EXPECT_TRUE(legal);
}

TEST_F(ComputerPlayer, ThePersonsKeysAndDeleteNeverMoveTheComputersSide)
{
    Play(ComputerEasy, Person);
    ASSERT_EQ(
        matchSession.Submit({CommandKind::Select, CommandOrigin::Computer, RedSide, 3, NoStep}),
        StepAllowed);
    const CMatch before = matchSession.Match();
    for (int key : {Key::Up, Key::Down, Key::Left, Key::Right, Key::Delete})
    {
        OnKeyDown(key, {});
    }
    EXPECT_EQ(matchSession.Match(), before);
    EXPECT_EQ(matchSession.Match().Move().stepCount, 0);
    EXPECT_TRUE(matchSession.OutboxEmpty());
}

TEST_F(ComputerPlayer, AtTheFastPaceItSelectsAfterAShortLookAndStepsAtOnce)
{
    struct Case
    {
        int pace;
        bool selectedAfterShortPause, steppedAtOnce;
    };
    for (const Case& c : {Case{FastPace, true, true}, Case{NormalPace, false, false}})
    {
        SCOPED_TRACE(c.pace);
        settings.computerPace = c.pace;
        Play(Person, ComputerEasy, CMatch::Starting(GreenSide));
        ServiceComputerPlayers(0.0f);
        for (int i = 0; i < 5000 && ComputerThinking(GreenSide); ++i)
        {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            ServiceComputerPlayers(0.0f);
        }
        ASSERT_FALSE(ComputerThinking(GreenSide));
        ServiceComputerPlayers(FastSelectPauseSeconds);
        EXPECT_EQ(matchSession.Match().Move().selected >= 0, c.selectedAfterShortPause);
        if (matchSession.Match().Move().selected < 0)
        {
            ServiceComputerPlayers(ComputerPauseSeconds);
        }
        ASSERT_GE(matchSession.Match().Move().selected, 0);
        ServiceComputerPlayers(0.0f);
        EXPECT_EQ(matchSession.Rolling(), c.steppedAtOnce);
        StopComputerPlayers();
    }
    settings.computerPace = NormalPace;
}

TEST_F(ComputerPlayer, ClosingTheGameOrChangingThePositionDropsTheSearch)
{
    SearchLimits endless;
    endless.maxDepth = 64;
    SetComputerLimits(Strength::Hard, endless);
    Play(ComputerHard, Person);
    NextFrame(0.0, 0.0); // the picture before
    EXPECT_EQ(IdleWaitMilliseconds(0.0), MaxIdleWaitMilliseconds);
    ServiceComputerPlayers(0.0f);
    ASSERT_TRUE(ComputerThinking(RedSide));
    EXPECT_EQ(CHud::TurnText(), "Computer (Hard) to move");
    EXPECT_EQ(CHud::TurnNote(), "thinking...");
    EXPECT_TRUE(HudStatusLines().empty());
    // Starting to think changes the picture: the idle loop draws it.
    EXPECT_EQ(NextFrame(0.0, 0.0), ChangedFrame);
    EXPECT_EQ(NextFrame(0.0, 0.0), NoFrame);
    // The search is polled by the loop's passes: the loop sleeps only briefly.
    EXPECT_EQ(IdleWaitMilliseconds(0.0), ServiceWaitMilliseconds);
    screen.mode = MainMenu; // the game was closed
    ServiceComputerPlayers(0.0f);
    EXPECT_FALSE(ComputerThinking(RedSide));
    EXPECT_EQ(CHud::TurnNote(), "");

    // A search whose position changed under it plays nothing.
    // The cancelled search ends by itself; the next starts after it.
    SetComputerLimits(Strength::Hard, {2, 2000, 0.0, 1});
    screen.mode = Playing;
    for (int i = 0; i < 5000 && !ComputerThinking(RedSide); ++i)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        ServiceComputerPlayers(0.0f);
    }
    ASSERT_TRUE(ComputerThinking(RedSide));
    CMatch changed = matchSession.Match();
    CPieceState moved = changed.Piece(RedSide, 0);
    moved.square = 27;
    changed.SetPiece(RedSide, 0, moved);
    matchSession.Replace(changed);
    for (int i = 0; i < 5000 && ComputerThinking(RedSide); ++i)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        ServiceComputerPlayers(1.0f);
    }
    ServiceComputerPlayers(1.0f);
    EXPECT_EQ(matchSession.Match().Move().selected, -1);
    EXPECT_EQ(matchSession.Match(), changed);
}

TEST_F(ComputerPlayer, PlaysOnlyTheSidesThatAreItsHere)
{
    // The computer's side in a network game at the other instance, and a
    // person's side here: it searches for neither.
    struct Case
    {
        SidePlayer red;
        bool redHere;
        bool thinks;
    };
    const Case cases[] = {
        {ComputerEasy, true, true},
        {ComputerEasy, false, false},
        {Person, true, false},
    };
    for (const Case& c : cases)
    {
        matchSession.Begin(CMatch::Starting(RedSide), c.red, Person, c.redHere, true);
        screen.mode = Playing;
        ServiceComputerPlayers(0.0f);
        EXPECT_EQ(ComputerThinking(RedSide), c.thinks) << c.red << " here " << c.redHere;
        StopComputerPlayers();
    }
}

TEST(ComputerSides, WhoPlaysDecidesTheViewAndTheBoardsTurn)
{
    struct Case
    {
        SidePlayer red, green;
        int first;
        int view;
        bool turns;
    };
    const Case cases[] = {
        {Person, Person, GreenSide, GreenSide, true},
        {Person, ComputerHard, GreenSide, RedSide, false},
        {ComputerEasy, Person, RedSide, GreenSide, false},
        {ComputerEasy, ComputerMedium, GreenSide, RedSide, false},
    };
    for (const Case& c : cases)
    {
        matchSession.Begin(CMatch::Starting(c.first), c.red, c.green, true, true);
        EXPECT_EQ(ViewSideAtStart(c.first), c.view) << c.red << c.green;
        EXPECT_EQ(BoardTurnsBetweenTurns(matchSession), c.turns) << c.red << c.green;
    }
    // A network game is played by a person at each instance; the board
    // never turns, also once both sides are played here.
    settings.networkGame = true;
    settings.greenIsLocal = false;
    matchSession.Begin(CMatch::Starting(RedSide), Person, Person, true, false);
    EXPECT_FALSE(BoardTurnsBetweenTurns(matchSession));
    matchSession.PlayAllHere();
    EXPECT_FALSE(BoardTurnsBetweenTurns(matchSession));
    settings = CSettings();
    ResetMatchState();
}

TEST_F(ComputerPlayer, AnyKeyEndsADemonstration)
{
    Play(ComputerEasy, ComputerEasy);
    OnKeyDown(Key::Space, {});
    EXPECT_EQ(screen.mode, MainMenu);
}

TEST_F(ComputerPlayer, ASuggestionIsShownOnThePersonsTurnAndNothingIsPlayed)
{
    Play(Person, ComputerMedium);
    screen.cursorFree = true;
    const CMatch before = matchSession.Match();
    OnKeyDown(SuggestKey, {});
    ASSERT_TRUE(SuggestionPending());
    EXPECT_TRUE(ComputerPlayerBusy()); // the loop polls the search
    for (int i = 0; i < 5000 && SuggestionPending(); ++i)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        ServiceComputerPlayers(0.1f);
    }
    CMove move;
    ASSERT_TRUE(SuggestionShown(&move));
    CMoveList list;
    GenerateMoves(before, &list);
    EXPECT_NE(std::find(list.moves, list.moves + list.count, move), list.moves + list.count);
    const std::vector<std::string> lines = HudStatusLines();
    EXPECT_NE(
        std::find(lines.begin(), lines.end(), "Suggested: the marked piece to the marked square"),
        lines.end());
    // The match is as it was: nothing selected, stepped or sent.
    for (int i = 0; i < 5; ++i)
    {
        ServiceComputerPlayers(ComputerPauseSeconds);
    }
    EXPECT_EQ(matchSession.Match(), before);
    EXPECT_TRUE(matchSession.TakeEvents().empty());
    EXPECT_TRUE(matchSession.OutboxEmpty());

    // Selecting a piece keeps it; the position changing drops it.
    ASSERT_EQ(matchSession.Submit(
                  {CommandKind::Select, CommandOrigin::Person, RedSide, move.index, NoStep}),
              StepAllowed);
    ServiceComputerPlayers(0.0f);
    EXPECT_TRUE(SuggestionShown(nullptr));
    matchSession.Replace(AfterMove(before, move));
    ServiceComputerPlayers(0.0f);
    EXPECT_FALSE(SuggestionShown(nullptr));
}

TEST_F(ComputerPlayer, NoSuggestionOnTheComputersTurnOrOnceTheMoveHasBegun)
{
    Play(ComputerMedium, Person);
    EXPECT_EQ(RequestSuggestion(), SuggestionAnswer::NotYourTurn);
    Play(Person, ComputerMedium);
    ASSERT_EQ(matchSession.Submit({CommandKind::Select, CommandOrigin::Person, RedSide, 3, NoStep}),
              StepAllowed);
    ASSERT_EQ(matchSession.Submit({CommandKind::Step, CommandOrigin::Person, RedSide, 3, NextRow}),
              StepAllowed);
    screen.cursorFree = true;
    OnKeyDown(SuggestKey, {});
    EXPECT_FALSE(SuggestionPending());
    EXPECT_EQ(feedback.notice, "A move is suggested before its first step");
    feedback.Clear();
}

TEST_F(ComputerPlayer, TheInGameMenusSuggestEntryReturnsToPlayAndAsks)
{
    Play(Person, ComputerMedium);
    screen.mode = InGameMenu;
    ChooseMenuEntry(SuggestEntry);
    EXPECT_EQ(screen.mode, Playing);
    EXPECT_TRUE(SuggestionPending());
}
