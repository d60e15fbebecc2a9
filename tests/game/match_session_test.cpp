// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/match_session.h"
#include "game/move_gen.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace
{
CCommand Command(CommandKind kind, CommandOrigin origin, int side, int index = 0,
                 StepDir dir = NoStep)
{
    return {kind, origin, side, index, dir};
}

// Red played here by a person, green by the other instance.
CMatchSession NetworkSession()
{
    CMatchSession session;
    session.Begin(CMatch::Starting(RedSide), Person, Person, true, false);
    session.TakeEvents();
    return session;
}
} // namespace

TEST(MatchSession, EachOriginMovesOnlyTheSidesItMay)
{
    struct Case
    {
        SidePlayer red, green;
        bool redHere, greenHere;
        CommandOrigin origin;
        bool accepted;
    };
    const Case cases[] = {
        {Person, Person, true, true, CommandOrigin::Person, true},
        {Person, Person, true, true, CommandOrigin::Computer, false},
        {Person, Person, true, true, CommandOrigin::Network, false},
        {ComputerHard, Person, true, true, CommandOrigin::Person, false},
        {ComputerHard, Person, true, true, CommandOrigin::Computer, true},
        {Person, Person, false, true, CommandOrigin::Network, true},
        {Person, Person, false, true, CommandOrigin::Person, false},
    };
    for (const Case& c : cases)
    {
        CMatchSession session;
        session.Begin(CMatch::Starting(RedSide), c.red, c.green, c.redHere, c.greenHere);
        // A step from here moves the piece selected here; one from the
        // network names its piece.
        session.Submit(Command(CommandKind::Select, c.origin, RedSide, 3));
        const StepRefusal refusal =
            session.Submit(Command(CommandKind::Step, c.origin, RedSide, 3, NextRow));
        EXPECT_EQ(refusal == StepAllowed, c.accepted) << static_cast<int>(c.origin);
        // Wherever it came from, it is never a step for the side not to move.
        EXPECT_NE(session.Submit(Command(CommandKind::Select, c.origin, GreenSide, 3)),
                  StepAllowed);
    }
}

TEST(MatchSession, OnlyCommandsMadeHereGoToTheOutbox)
{
    CMatchSession session = NetworkSession();
    ASSERT_EQ(session.Submit(Command(CommandKind::Select, CommandOrigin::Person, RedSide, 2)),
              StepAllowed);
    EXPECT_TRUE(session.OutboxEmpty()) << "a selection travels with the first step";
    ASSERT_EQ(
        session.Submit(Command(CommandKind::Step, CommandOrigin::Person, RedSide, 0, NextRow)),
        StepAllowed);
    EXPECT_EQ(
        session.Submit(Command(CommandKind::Step, CommandOrigin::Person, RedSide, 0, NextRow)),
        RefusedRolling)
        << "until the roll has ended";
    session.RollFinished();
    ASSERT_EQ(session.Submit(Command(CommandKind::Undo, CommandOrigin::Person, RedSide)),
              StepAllowed);
    session.RollFinished();
    ASSERT_EQ(
        session.Submit(Command(CommandKind::Step, CommandOrigin::Person, RedSide, 0, NextRow)),
        StepAllowed);
    session.RollFinished();
    ASSERT_EQ(
        session.Submit(Command(CommandKind::Step, CommandOrigin::Person, RedSide, 0, NextRow)),
        StepAllowed);
    session.RollFinished();
    EXPECT_EQ(session.Match().SideToMove(), GreenSide);
    const std::vector<CCommand> sent = session.TakeOutbox();
    ASSERT_EQ(sent.size(), 4u);
    EXPECT_EQ(sent[0].kind, CommandKind::Step);
    EXPECT_EQ(sent[0].index, 2) << "the step names its piece";
    EXPECT_EQ(sent[1].kind, CommandKind::Undo);
    EXPECT_TRUE(session.OutboxEmpty());

    // The other instance's step selects its piece and is not sent back.
    ASSERT_EQ(
        session.Submit(Command(CommandKind::Step, CommandOrigin::Network, GreenSide, 1, PrevRow)),
        StepAllowed);
    EXPECT_TRUE(session.OutboxEmpty());
    EXPECT_EQ(session.Match().SideToMove(), RedSide) << "green's die 1 shows 1";
    const std::vector<CMatchEvent> events = session.TakeEvents();
    ASSERT_EQ(events.size(), 5u);
    EXPECT_EQ(events[1].kind, CMatchEvent::Undone);
    EXPECT_EQ(events[4].outcome.side, GreenSide);
    EXPECT_EQ(events[4].outcome.from, 64);
    EXPECT_EQ(events[4].outcome.to, 55);
}

TEST(MatchSession, APausedMatchRefusesOnlyTheSidesPlayedHereAndAReplacedOneRestsAtOnce)
{
    CMatchSession session = NetworkSession();
    session.SetPaused(true);
    EXPECT_EQ(session.Submit(Command(CommandKind::Select, CommandOrigin::Person, RedSide, 3)),
              StepAllowed);
    EXPECT_EQ(
        session.Submit(Command(CommandKind::Step, CommandOrigin::Person, RedSide, 3, NextRow)),
        RefusedPeerAway);
    session.SetPaused(false);
    ASSERT_EQ(
        session.Submit(Command(CommandKind::Step, CommandOrigin::Person, RedSide, 3, NextRow)),
        StepAllowed);
    EXPECT_TRUE(session.Rolling());
    session.Replace(CMatch::Starting(GreenSide));
    EXPECT_FALSE(session.Rolling());
    EXPECT_EQ(session.Match(), CMatch::Starting(GreenSide));
    EXPECT_EQ(session.TakeEvents().back().kind, CMatchEvent::Replaced);
    // A network step for a piece other than the one already moving is refused.
    ASSERT_EQ(
        session.Submit(Command(CommandKind::Step, CommandOrigin::Network, GreenSide, 3, PrevRow)),
        StepAllowed);
    session.RollFinished();
    EXPECT_EQ(
        session.Submit(Command(CommandKind::Step, CommandOrigin::Network, GreenSide, 2, PrevRow)),
        RefusedNoSelection);
    session.PlayAllHere();
    EXPECT_EQ(
        session.Submit(Command(CommandKind::Step, CommandOrigin::Person, GreenSide, 3, PrevRow)),
        StepAllowed)
        << "both sides are played here now";
}

// The session writes down every whole move as it ends, whoever made it and
// whatever was taken back on the way, so that a record of the match can be
// written after any move and a match begun after those moves is the same.
TEST(MatchSession, KeepsTheWholeMovesMadeAndGoesOnAfterThem)
{
    std::mt19937 rng(28);
    CMatchSession session;
    session.Begin(CMatch::Starting(GreenSide), Person, ComputerHard, true, true);
    std::vector<CRecordedMove> made;
    CMoveList list;
    for (int n = 0; n < 60 && !session.Match().IsOver(); ++n)
    {
        const int side = session.Match().SideToMove();
        const CommandOrigin origin =
            side == RedSide ? CommandOrigin::Person : CommandOrigin::Computer;
        list.count = 0;
        GenerateMoves(session.Match(), &list);
        ASSERT_GT(list.count, 0);
        const CMove& move = list.moves[rng() % static_cast<unsigned>(list.count)];
        ASSERT_EQ(session.Submit({CommandKind::Select, origin, side, move.index, NoStep}),
                  StepAllowed);
        for (int k = 0; k < move.Steps(); ++k)
        {
            ASSERT_EQ(session.Submit({CommandKind::Step, origin, side, move.index, move.StepAt(k)}),
                      StepAllowed);
            session.RollFinished();
            if (k + 1 < move.Steps() && rng() % 3 == 0)
            {
                // A step taken back and made again leaves the same move.
                ASSERT_EQ(session.Submit({CommandKind::Undo, origin, side, move.index, NoStep}),
                          StepAllowed);
                session.RollFinished();
                ASSERT_EQ(
                    session.Submit({CommandKind::Step, origin, side, move.index, move.StepAt(k)}),
                    StepAllowed);
                session.RollFinished();
            }
        }
        made.push_back(RecordedMoveOf(move));
        ASSERT_EQ(session.Moves(), made) << "after move " << n;
    }
    EXPECT_EQ(session.FirstSide(), GreenSide);
    EXPECT_TRUE(session.MovesKnown());

    CMatchSession resumed;
    ASSERT_TRUE(resumed.BeginAfter(GreenSide, made, Person, ComputerHard, true, true));
    EXPECT_EQ(resumed.Match(), session.Match());
    EXPECT_EQ(resumed.Moves(), made);
    EXPECT_EQ(resumed.PlayedBy(GreenSide), ComputerHard);

    // Moves the rules refuse begin nothing: the same moves from the other
    // side's first move cannot be played.
    CMatchSession refused;
    EXPECT_FALSE(refused.BeginAfter(RedSide, made, Person, Person, true, true));
    EXPECT_EQ(refused.Match(), CMatch());
    EXPECT_TRUE(refused.Moves().empty());

    // A position taken over from elsewhere leaves the moves unknown; a new
    // match knows them again.
    const CMatch reached = session.Match();
    session.Replace(reached);
    EXPECT_FALSE(session.MovesKnown());
    EXPECT_TRUE(session.Moves().empty());
    session.Begin(CMatch::Starting(RedSide), Person, Person, true, true);
    EXPECT_TRUE(session.MovesKnown());
    EXPECT_EQ(session.FirstSide(), RedSide);
}
