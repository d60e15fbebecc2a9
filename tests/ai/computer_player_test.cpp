// SPDX-License-Identifier: GPL-3.0-or-later
// The computer at the board, without a window: its moves go through Select
// and Step like a person's, one step per finished roll; it plays whole
// matches against itself; its search is dropped when the match closes or
// moves on; and the person's keys and picks never move its side.
#include "ai/computer_player.h"
#include "app/frame_pacing.h"
#include "input/key_dispatch.h"
#include "platform/keys.h"
#include "support/ai_positions.h"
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
        settings = CSettings();
        NewMatch();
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
        settings = CSettings();
        NewMatch();
        game.mode = MainMenu;
    }

    // Frames of the computer's play; every roll that starts ends within the
    // frame, as the piece drawing ends it. Returns how many steps started.
    static int RunFrames(int frames, float frameSeconds = 0.1f)
    {
        int steps = 0;
        for (int i = 0; i < frames; ++i)
        {
            ServiceComputerPlayers(frameSeconds);
            for (CPlayer& player : players)
            {
                for (CPiece& piece : player.pieces)
                {
                    if (piece.rollDir != NoStep)
                    {
                        ++steps;
                        FinishRoll(piece);
                    }
                }
            }
            game.boardTurning = false;
            if (ComputerThinking(game.currentPlayer))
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
        NewMatch();
        game.playedBy[RedSide] = pair[0];
        game.playedBy[GreenSide] = pair[1];
        ASSERT_TRUE(DemonstrationRunning());
        for (int i = 0; i < 40000 && game.winner == NoWinner; ++i)
        {
            RunFrames(1);
            ASSERT_FALSE(game.boardTurning);
        }
        EXPECT_NE(game.winner, NoWinner) << pair[0] << " against " << pair[1];
    }
}

TEST_F(ComputerPlayer, PlaysItsMoveStepByStepThroughTheRules)
{
    game.playedBy[GreenSide] = ComputerEasy;
    game.currentPlayer = GreenSide;
    const AiPosition before = PositionFromMatch();
    // The search runs first; nothing is selected until its move is known
    // and the pause has passed.
    ServiceComputerPlayers(0.0f);
    for (int i = 0; i < 5000 && ComputerThinking(GreenSide); ++i)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        ServiceComputerPlayers(0.0f);
    }
    ASSERT_FALSE(ComputerThinking(GreenSide));
    EXPECT_EQ(players[GreenSide].selected, nullptr);
    ServiceComputerPlayers(ComputerPauseSeconds);
    CPiece* const piece = players[GreenSide].selected;
    ASSERT_NE(piece, nullptr);
    const int steps = players[GreenSide].movesLeft;

    // One step per finished roll: while the piece rolls no further step starts.
    int made = 0;
    ServiceComputerPlayers(ComputerPauseSeconds);
    while (piece->rollDir != NoStep && made <= MaxMoveSteps)
    {
        ++made;
        const StepDir rolling = piece->rollDir;
        const int32_t stepCount = players[GreenSide].stepCount;
        ServiceComputerPlayers(0.1f);
        EXPECT_EQ(piece->rollDir, rolling);
        EXPECT_EQ(players[GreenSide].stepCount, stepCount);
        FinishRoll(*piece);
        ServiceComputerPlayers(0.1f);
    }
    EXPECT_EQ(made, steps);
    EXPECT_EQ(game.currentPlayer, RedSide);
    EXPECT_FALSE(game.boardTurning) << "no half turn with the computer on one side";

    // The move was a legal move of the position it was found in.
    AiMoveList list;
    GenerateMoves(before, &list);
    const AiPosition after = PositionFromMatch();
    bool legal = false;
    for (int i = 0; i < list.count; ++i)
    {
        legal = legal || ApplyMove(before, list.moves[i]) == after;
    }
    EXPECT_TRUE(legal);
}

TEST_F(ComputerPlayer, ThePersonsKeysAndDeleteNeverMoveTheComputersSide)
{
    game.playedBy[RedSide] = ComputerEasy;
    CPlayer& red = players[RedSide];
    red.Select(red.pieces[3].pickName);
    const AiPosition before = PositionFromMatch();
    for (int key : {Key::Up, Key::Down, Key::Left, Key::Right, Key::Delete})
    {
        OnKeyDown(key, {});
    }
    EXPECT_EQ(PositionFromMatch(), before);
    EXPECT_EQ(red.stepCount, 0);
}

TEST_F(ComputerPlayer, ClosingTheGameOrChangingThePositionDropsTheSearch)
{
    SearchLimits endless;
    endless.maxDepth = 64;
    SetComputerLimits(Strength::Hard, endless);
    game.playedBy[RedSide] = ComputerHard;
    NextFrame(0.0, 0.0); // the picture before
    EXPECT_EQ(IdleWaitMilliseconds(0.0), MaxIdleWaitMilliseconds);
    ServiceComputerPlayers(0.0f);
    ASSERT_TRUE(ComputerThinking(RedSide));
    const std::vector<std::string> lines = HudStatusLines();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "thinking..."), lines.end());
    // Starting to think changes the picture: the idle loop draws it.
    EXPECT_EQ(NextFrame(0.0, 0.0), ChangedFrame);
    EXPECT_EQ(NextFrame(0.0, 0.0), NoFrame);
    // The search is polled by the loop's passes: the loop sleeps only briefly.
    EXPECT_EQ(IdleWaitMilliseconds(0.0), ServiceWaitMilliseconds);
    game.mode = MainMenu; // the game was closed
    ServiceComputerPlayers(0.0f);
    EXPECT_FALSE(ComputerThinking(RedSide));

    // A search whose position changed under it plays nothing.
    // The cancelled search ends by itself; the next starts after it.
    SetComputerLimits(Strength::Hard, {2, 2000, 0.0, 1});
    game.mode = Playing;
    for (int i = 0; i < 5000 && !ComputerThinking(RedSide); ++i)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        ServiceComputerPlayers(0.0f);
    }
    ASSERT_TRUE(ComputerThinking(RedSide));
    PutPiece(players[RedSide].pieces[0], 27);
    for (int i = 0; i < 5000 && ComputerThinking(RedSide); ++i)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        ServiceComputerPlayers(1.0f);
    }
    ServiceComputerPlayers(1.0f);
    EXPECT_EQ(players[RedSide].selected, nullptr);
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
        settings = CSettings();
        game.playedBy[RedSide] = c.red;
        game.playedBy[GreenSide] = c.green;
        EXPECT_EQ(ViewSideAtStart(c.first), c.view) << c.red << c.green;
        EXPECT_EQ(BoardTurnsBetweenTurns(), c.turns) << c.red << c.green;
    }
    // A network game is played by people, whatever the lists say.
    settings.networkGame = true;
    settings.greenIsLocal = false;
    EXPECT_FALSE(ComputerPlaysSide(RedSide));
    EXPECT_FALSE(BoardTurnsBetweenTurns());
    settings = CSettings();
    game.playedBy[RedSide] = game.playedBy[GreenSide] = Person;
}

TEST_F(ComputerPlayer, AnyKeyEndsADemonstration)
{
    game.playedBy[RedSide] = ComputerEasy;
    game.playedBy[GreenSide] = ComputerEasy;
    OnKeyDown(Key::Space, {});
    EXPECT_EQ(game.mode, MainMenu);
}
