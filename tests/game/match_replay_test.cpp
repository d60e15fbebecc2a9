// SPDX-License-Identifier: GPL-3.0-or-later
// Looking through a recorded match: stepping forward and back shows exactly
// the positions the moves pass through, each move handed to a session step
// by step reaches the next of them, and moves the rules refuse are not
// loaded.
#include "game/match_replay.h"

#include "game/move_gen.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace
{
// A random match from the generator, with the positions it passed through
// (played whole, not step by step) and the winner it reached.
struct CPlayedMatch
{
    int firstSide = RedSide;
    std::vector<CRecordedMove> moves;
    std::vector<CMatch> positions;
};

CPlayedMatch RandomPlayedMatch(std::mt19937& rng, int maxMoves)
{
    CPlayedMatch played;
    played.firstSide = static_cast<int>(rng() % 2);
    CMatch match = CMatch::Starting(played.firstSide);
    played.positions.push_back(match);
    CMoveList list;
    for (int n = 0; n < maxMoves && !match.IsOver(); ++n)
    {
        list.count = 0;
        GenerateMoves(match, &list);
        if (list.count == 0)
        {
            break;
        }
        const CMove& move = list.moves[rng() % static_cast<unsigned>(list.count)];
        played.moves.push_back(RecordedMoveOf(move));
        match.Play(move);
        played.positions.push_back(match);
    }
    return played;
}
} // namespace

// Forward to the end and back to the start, each position is the one the
// match was in after that many moves; each move's steps, taken by a session
// that plays neither side here (as a replay's is), lead from one position
// to the next, while a person's and the computer's presses move nothing.
TEST(MatchReplay, StepsForwardAndBackThroughExactlyTheRecordedPositions)
{
    std::mt19937 rng(2807);
    int won = 0;
    for (int game = 0; game < 60; ++game)
    {
        SCOPED_TRACE("match " + std::to_string(game));
        const CPlayedMatch played = RandomPlayedMatch(rng, 250);
        CMatchReplay replay;
        ASSERT_TRUE(replay.Load(played.firstSide, played.moves));
        ASSERT_EQ(replay.MoveCount(), played.moves.size());
        EXPECT_TRUE(replay.AtStart());
        EXPECT_FALSE(replay.Back());

        CMatchSession session;
        session.Begin(replay.ShownPosition(), Person, ComputerHard, false, false);
        for (size_t k = 0; k < played.moves.size(); ++k)
        {
            ASSERT_EQ(replay.ShownPosition(), played.positions[k]) << "after " << k << " moves";
            ASSERT_EQ(session.Match(), played.positions[k]);
            const std::vector<CCommand> steps = replay.StepsOf(k, CommandOrigin::Network);
            ASSERT_EQ(steps.size(), static_cast<size_t>(played.moves[k].steps));
            for (const CCommand& step : steps)
            {
                for (CommandOrigin here : {CommandOrigin::Person, CommandOrigin::Computer})
                {
                    CCommand press = step;
                    press.origin = here;
                    EXPECT_EQ(session.Submit(press), RefusedNoSelection);
                }
                ASSERT_EQ(session.Submit(step), StepAllowed);
                session.RollFinished();
            }
            EXPECT_TRUE(session.TakeOutbox().empty()) << "a replayed move is sent nowhere";
            ASSERT_TRUE(replay.Forward());
        }
        EXPECT_TRUE(replay.AtEnd());
        EXPECT_FALSE(replay.Forward());
        EXPECT_EQ(replay.ShownPosition(), played.positions.back());
        EXPECT_EQ(session.Match(), played.positions.back());
        won += played.positions.back().IsOver() ? 1 : 0;

        for (size_t k = played.moves.size(); k-- > 0;)
        {
            ASSERT_TRUE(replay.Back());
            ASSERT_EQ(replay.ShownPosition(), played.positions[k]) << "back to " << k << " moves";
        }
        EXPECT_TRUE(replay.AtStart());
    }
    EXPECT_GT(won, 30) << "most random matches end in a win, so the last move is tried too";
}

TEST(MatchReplay, SeeksAnywhereAndClampsPastTheEnd)
{
    std::mt19937 rng(11);
    const CPlayedMatch played = RandomPlayedMatch(rng, 40);
    const size_t n = played.moves.size();
    ASSERT_GE(n, 10u);
    CMatchReplay replay;
    ASSERT_TRUE(replay.Load(played.firstSide, played.moves));
    for (size_t made : {n / 2, size_t{0}, n, size_t{3}})
    {
        replay.Seek(made);
        EXPECT_EQ(replay.Shown(), made);
        EXPECT_EQ(replay.ShownPosition(), played.positions[made]);
    }
    replay.Seek(1000);
    EXPECT_EQ(replay.Shown(), n);
    EXPECT_EQ(replay.Position(1000), played.positions.back());
    EXPECT_TRUE(replay.StepsOf(n, CommandOrigin::Network).empty());
    EXPECT_EQ(replay.SideOf(0), played.firstSide);
    EXPECT_EQ(replay.SideOf(1), 1 - played.firstSide);
}

// A damaged list of moves is refused whole and the replay loaded before
// stays as it was.
TEST(MatchReplay, RefusesMovesTheRulesDoNotAllowAndKeepsWhatItHad)
{
    std::mt19937 rng(5);
    CPlayedMatch won;
    do
    {
        won = RandomPlayedMatch(rng, 400);
    } while (!won.positions.back().IsOver());
    const std::vector<CRecordedMove> good(won.moves.begin(), won.moves.begin() + 6);

    // Each damages the first six moves, or the whole won match.
    struct Case
    {
        const char* what;
        bool whole;
        void (*damage)(std::vector<CRecordedMove>& moves);
    };
    const Case cases[] = {
        {"a step too many", false, [](auto& m) { m[2].steps = int8_t(m[2].steps + 1); }},
        {"the capture mark wrong", false, [](auto& m) { m[3].takes = !m[3].takes; }},
        {"a win claimed", false, [](auto& m) { m[1].wins = true; }},
        {"a piece that is not one", false, [](auto& m) { m[0].index = 12; }},
        {"a move after the win", true, [](auto& m) { m.push_back(m.front()); }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        CMatchReplay replay;
        ASSERT_TRUE(replay.Load(won.firstSide, good));
        replay.Seek(4);
        std::vector<CRecordedMove> moves = c.whole ? won.moves : good;
        c.damage(moves);
        EXPECT_FALSE(replay.Load(won.firstSide, moves));
        EXPECT_EQ(replay.MoveCount(), good.size());
        EXPECT_EQ(replay.Shown(), 4u);
        EXPECT_EQ(replay.ShownPosition(), won.positions[4]);
    }
}
