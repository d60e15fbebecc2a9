// SPDX-License-Identifier: GPL-3.0-or-later
// How a match ends besides a win on the board: a side without a legal move
// passes, neither side moving draws, a resignation and an agreed draw; the
// record's result and ending for each; and taking back whole moves.
#include "game/match_record.h"
#include "game/match_replay.h"
#include "game/match_session.h"
#include "game/move_gen.h"
#include "match_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// The first die of `side` whose starting top face is at least `top`.
int DieWithTopAtLeast(int side, int top, int skip = -1)
{
    for (int index = 0; index < PiecesPerSide; ++index)
    {
        if (index != KeyIndex && index != skip && StartingOrientation(side, index).top >= top)
        {
            return index;
        }
    }
    return -1;
}

// Red's key in the corner behind two of its dice, both walled in by green
// dice one square away (a first step onto a piece is refused before the
// last): red has no legal move, green has.
CMatch RedWalledIn(int toMove)
{
    const int a = DieWithTopAtLeast(RedSide, 2);
    const int b = DieWithTopAtLeast(RedSide, 2, a);
    const int g1 = DieWithTopAtLeast(GreenSide, 1);
    const int g2 = DieWithTopAtLeast(GreenSide, 1, g1);
    const int g3 = DieWithTopAtLeast(GreenSide, 1, g2 == g1 ? -1 : g2);
    int g3b = g3;
    for (int i = 0; i < PiecesPerSide; ++i)
    {
        if (i != KeyIndex && i != g1 && i != g2)
        {
            g3b = i;
            break;
        }
    }
    return BoardWith({{RedSide, KeyIndex, 0},
                      {RedSide, a, 1},
                      {RedSide, b, 9},
                      {GreenSide, g1, 2},
                      {GreenSide, g2, 10},
                      {GreenSide, g3b, 18}},
                     toMove);
}

CCommand Command(CommandKind kind, CommandOrigin origin, int side)
{
    CCommand command;
    command.kind = kind;
    command.origin = origin;
    command.side = side;
    return command;
}

// Plays the first generated move of the side to move through the session.
void PlayFirstMove(CMatchSession& session, CommandOrigin origin)
{
    CMoveList list;
    GenerateMoves(session.Match(), &list);
    ASSERT_GT(list.count, 0);
    const CMove move = list.moves[0];
    const int side = session.Match().SideToMove();
    CCommand select = Command(CommandKind::Select, origin, side);
    select.index = move.index;
    ASSERT_EQ(session.Submit(select), StepAllowed);
    for (int k = 0; k < move.Steps(); ++k)
    {
        CCommand step = Command(CommandKind::Step, origin, side);
        step.index = move.index;
        step.dir = move.StepAt(k);
        ASSERT_EQ(session.Submit(step), StepAllowed);
        session.RollFinished();
    }
}
} // namespace

TEST(MatchEnd, ASideWithoutAMovePassesAndTheMatchGoesOn)
{
    const CMatch walled = RedWalledIn(RedSide);
    ASSERT_EQ(walled.Soundness(), "");
    ASSERT_FALSE(HasLegalMove(walled, RedSide));
    ASSERT_TRUE(HasLegalMove(walled, GreenSide));

    CMatch match = walled;
    EXPECT_EQ(ApplyNoMoveRule(&match), NoMoveOutcome::Passed);
    EXPECT_EQ(match.SideToMove(), GreenSide);
    EXPECT_FALSE(match.IsOver());
    EXPECT_EQ(match.Hash(), ComputeMatchHash(match));
    // Green can move: nothing more happens, and a second call changes nothing.
    EXPECT_EQ(ApplyNoMoveRule(&match), NoMoveOutcome::None);
    EXPECT_EQ(match.SideToMove(), GreenSide);

    // Through the session: green's whole move that leaves red stuck passes
    // red's turn at once, and says so until the next step.
    CMatchSession session;
    session.Begin(RedWalledIn(GreenSide), Person, Person, true, true);
    CMoveList list;
    GenerateMoves(session.Match(), &list);
    // A move of the green key, far from the wall, keeps red walled in.
    int keyMove = -1;
    for (int i = 0; i < list.count; ++i)
    {
        keyMove = list.moves[i].index == KeyIndex ? i : keyMove;
    }
    ASSERT_GE(keyMove, 0);
    CCommand select = Command(CommandKind::Select, CommandOrigin::Person, GreenSide);
    select.index = KeyIndex;
    ASSERT_EQ(session.Submit(select), StepAllowed);
    CCommand step = Command(CommandKind::Step, CommandOrigin::Person, GreenSide);
    step.dir = list.moves[keyMove].first;
    ASSERT_EQ(session.Submit(step), StepAllowed);
    EXPECT_EQ(session.PassedSide(), RedSide);
    EXPECT_EQ(session.Match().SideToMove(), GreenSide);
}

TEST(MatchEnd, NeitherSideMovingIsADrawTheRecordKeeps)
{
    // Every move is refused to both: the rule ends the match drawn.
    CMatch match = RedWalledIn(RedSide);
    match.NoMovesDraw();
    EXPECT_TRUE(match.IsOver());
    EXPECT_TRUE(match.IsDrawn());
    EXPECT_EQ(match.Winner(), NoWinner);
    EXPECT_EQ(match.Ending(), MatchEnding::NoMoves);
    EXPECT_EQ(match.Soundness(), "");
    CMoveList list;
    GenerateMoves(match, &list);
    EXPECT_EQ(list.count, 0);

    // A record claiming a draw by no moves that the moves do not reach is
    // refused on its result line.
    CMatchRecord record;
    record.date = "2027-01-03T12:16:08Z";
    record.ending = MatchEnding::NoMoves;
    const std::string text = FormatMatchRecord(record);
    EXPECT_NE(text.find("Result: Draw\nEnded: No moves\n"), std::string::npos) << text;
    CMatchRecord read;
    CMatch final;
    CRecordError error;
    ASSERT_FALSE(ReadMatchRecord(text, &read, &final, &error));
    EXPECT_EQ(error.line, 9);
    EXPECT_NE(error.expected.find("\"Not finished\""), std::string::npos) << error.Text();
}

TEST(MatchEnd, ResignationAndAgreedDrawEndTheMatchAndReadBack)
{
    struct Case
    {
        CommandKind kind;
        int side;
        int winner;
        MatchEnding ending;
        const char* lines;
    };
    const Case cases[] = {
        {CommandKind::Resign, GreenSide, RedSide, MatchEnding::Resigned,
         "Result: Red won\nEnded: Resigned\n"},
        {CommandKind::Resign, RedSide, GreenSide, MatchEnding::Resigned,
         "Result: Green won\nEnded: Resigned\n"},
        {CommandKind::OfferDraw, RedSide, NoWinner, MatchEnding::AgreedDraw,
         "Result: Draw\nEnded: Agreed draw\n"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.lines);
        CMatchSession session;
        session.Begin(CMatch::Starting(RedSide), Person, Person, true, true);
        PlayFirstMove(session, CommandOrigin::Person);
        // A move under way is taken back before the match ends.
        CMoveList list;
        GenerateMoves(session.Match(), &list);
        CCommand select = Command(CommandKind::Select, CommandOrigin::Person, GreenSide);
        select.index = list.moves[0].index;
        session.Submit(select);
        CCommand step = Command(CommandKind::Step, CommandOrigin::Person, GreenSide);
        step.dir = list.moves[0].first;
        ASSERT_EQ(session.Submit(step), StepAllowed);
        const CMatch beforeStep = [&] {
            CMatch m = session.Match();
            m.Undo();
            return m;
        }();

        ASSERT_EQ(session.Submit(Command(c.kind, CommandOrigin::Person, c.side)), StepAllowed);
        const CMatch& ended = session.Match();
        EXPECT_TRUE(ended.IsOver());
        EXPECT_EQ(ended.Winner(), c.winner);
        EXPECT_EQ(ended.Ending(), c.ending);
        EXPECT_EQ(ended.Soundness(), "");
        EXPECT_TRUE(ended.Move() == CMoveState{});
        for (int index = 0; index < PiecesPerSide; ++index)
        {
            EXPECT_EQ(ended.Piece(GreenSide, index), beforeStep.Piece(GreenSide, index));
        }
        // Over is over: no step, no second resignation.
        EXPECT_NE(session.Submit(Command(CommandKind::Resign, CommandOrigin::Person, c.side)),
                  StepAllowed);

        CMatchRecord record;
        record.date = "2027-01-03T12:16:08Z";
        record.moves = session.Moves();
        record.winner = ended.Winner();
        record.ending = ended.Ending();
        const std::string text = FormatMatchRecord(record);
        EXPECT_NE(text.find(c.lines), std::string::npos) << text;
        CMatchRecord read;
        CMatch final;
        CRecordError error;
        ASSERT_TRUE(ReadMatchRecord(text, &read, &final, &error)) << error.Text() << "\n" << text;
        EXPECT_EQ(read, record);
        EXPECT_EQ(final.Ending(), c.ending);
        EXPECT_EQ(final.Winner(), c.winner);
    }
}

TEST(MatchEnd, TheRecordRefusesAResultThatDoesNotFitTheEnding)
{
    const std::string head = "Valdoran3D match record\nFormat: 1\nDate: 2027-01-03T12:16:08Z\n"
                             "Red: Ada\nRed played by: Person\nGreen: Bo\n"
                             "Green played by: Person\nFirst: Red\n";
    struct Case
    {
        const char* tail;
        int line;
        const char* expected;
    };
    const Case cases[] = {
        {"Result: Draw\nEnded: Resigned\n\n", 10, "how the match was drawn"},
        {"Result: Red won\nEnded: Agreed draw\n\n", 10, "how the match was won"},
        {"Result: Not finished\nEnded: No moves\n\n", 10, "\"Not finished\""},
        {"Result: Drawn\nEnded: Agreed draw\n\n", 9, "Draw"},
    };
    for (const Case& c : cases)
    {
        CMatchRecord read;
        CMatch final;
        CRecordError error;
        EXPECT_FALSE(ReadMatchRecord(head + c.tail, &read, &final, &error)) << c.tail;
        EXPECT_EQ(error.line, c.line) << c.tail << error.Text();
        EXPECT_NE(error.Text().find(c.expected), std::string::npos) << error.Text();
    }
}

TEST(MatchEnd, TakeBackUndoesTheLastWholeMoveAndTheComputersAnswer)
{
    struct Case
    {
        SidePlayer red, green;
        int movesPlayed;
        int side;     // the side asking
        int movesLeft; // after the take back
    };
    const Case cases[] = {
        // Two people: only the last move, whoever made it.
        {Person, Person, 3, RedSide, 2},
        {Person, Person, 3, GreenSide, 1},
        // Against the computer, right after its answer: both moves go.
        {Person, ComputerMedium, 4, RedSide, 2},
        // Nothing of the side's own to take back.
        {Person, Person, 0, RedSide, -1},
        {ComputerEasy, Person, 1, GreenSide, -1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.movesPlayed << " side " << c.side);
        CMatchSession session;
        session.Begin(CMatch::Starting(RedSide), c.red, c.green, true, true);
        std::vector<CMatch> positions = {session.Match()};
        for (int n = 0; n < c.movesPlayed; ++n)
        {
            const bool computer = session.ComputerPlays(session.Match().SideToMove());
            PlayFirstMove(session,
                          computer ? CommandOrigin::Computer : CommandOrigin::Person);
            positions.push_back(session.Match());
        }
        session.TakeEvents();
        session.TakeOutbox();
        const StepRefusal refusal =
            session.Submit(Command(CommandKind::TakeBack, CommandOrigin::Person, c.side));
        if (c.movesLeft < 0)
        {
            EXPECT_NE(refusal, StepAllowed);
            EXPECT_EQ(session.Moves().size(), static_cast<size_t>(c.movesPlayed));
            continue;
        }
        ASSERT_EQ(refusal, StepAllowed);
        EXPECT_EQ(session.Moves().size(), static_cast<size_t>(c.movesLeft));
        EXPECT_EQ(session.Match(), positions[c.movesLeft]);
        EXPECT_EQ(session.Match().SideToMove(), c.side);
        const std::vector<CMatchEvent> events = session.TakeEvents();
        ASSERT_EQ(events.size(), 1u);
        EXPECT_EQ(events[0].kind, CMatchEvent::Replaced);
        EXPECT_TRUE(session.OutboxEmpty()); // nobody else to tell
    }
}

TEST(MatchEnd, ANetworkOfferWaitsForTheOtherSidesAnswer)
{
    // Red here, green there. Red asks to take its move back; green's answer
    // comes from the network.
    CMatchSession session;
    session.Begin(CMatch::Starting(RedSide), Person, Person, true, false);
    PlayFirstMove(session, CommandOrigin::Person);
    const CMatch afterRed = session.Match();
    session.TakeOutbox();

    ASSERT_EQ(session.Submit(Command(CommandKind::TakeBack, CommandOrigin::Person, RedSide)),
              StepAllowed);
    EXPECT_EQ(session.Match(), afterRed); // asked, not done
    ASSERT_TRUE(session.HasPendingOffer());
    EXPECT_TRUE(session.PendingOfferMadeHere());
    EXPECT_EQ(session.TakeOutbox().size(), 1u);
    // A second request, or an answer from this side to its own, is refused.
    EXPECT_NE(session.Submit(Command(CommandKind::OfferDraw, CommandOrigin::Person, RedSide)),
              StepAllowed);
    EXPECT_NE(session.Submit(Command(CommandKind::AcceptOffer, CommandOrigin::Person, GreenSide)),
              StepAllowed);
    ASSERT_EQ(session.Submit(Command(CommandKind::AcceptOffer, CommandOrigin::Network, GreenSide)),
              StepAllowed);
    EXPECT_EQ(session.Match(), CMatch::Starting(RedSide));
    EXPECT_FALSE(session.HasPendingOffer());
    EXPECT_TRUE(session.OutboxEmpty());

    // Red, to move, offers a draw and waits for the answer: no step of its
    // own meanwhile, until it is declined from there.
    ASSERT_EQ(session.Submit(Command(CommandKind::OfferDraw, CommandOrigin::Person, RedSide)),
              StepAllowed);
    CCommand redSelect = Command(CommandKind::Select, CommandOrigin::Person, RedSide);
    redSelect.index = KeyIndex;
    ASSERT_EQ(session.Submit(redSelect), StepAllowed);
    CCommand redStep = Command(CommandKind::Step, CommandOrigin::Person, RedSide);
    redStep.dir = NextRow;
    EXPECT_EQ(session.Submit(redStep), RefusedOfferWaits);
    ASSERT_EQ(session.Submit(Command(CommandKind::DeclineOffer, CommandOrigin::Network, GreenSide)),
              StepAllowed);
    session.TakeOutbox(); // red's own step comes below, once a step clears an offer

    // A draw offered from there, declined here: the match goes on; the
    // answer goes back.
    ASSERT_EQ(session.Submit(Command(CommandKind::OfferDraw, CommandOrigin::Network, GreenSide)),
              StepAllowed);
    EXPECT_FALSE(session.PendingOfferMadeHere());
    ASSERT_EQ(session.Submit(Command(CommandKind::DeclineOffer, CommandOrigin::Person, RedSide)),
              StepAllowed);
    EXPECT_FALSE(session.Match().IsOver());
    EXPECT_EQ(session.TakeOutbox().size(), 1u);
    // An offer is forgotten once a step is made.
    ASSERT_EQ(session.Submit(Command(CommandKind::OfferDraw, CommandOrigin::Network, GreenSide)),
              StepAllowed);
    PlayFirstMove(session, CommandOrigin::Person);
    EXPECT_FALSE(session.HasPendingOffer());
    EXPECT_NE(session.Submit(Command(CommandKind::AcceptOffer, CommandOrigin::Person, RedSide)),
              StepAllowed);
    // The network resigns only for the side played there.
    EXPECT_NE(session.Submit(Command(CommandKind::Resign, CommandOrigin::Network, RedSide)),
              StepAllowed);
    ASSERT_EQ(session.Submit(Command(CommandKind::Resign, CommandOrigin::Network, GreenSide)),
              StepAllowed);
    EXPECT_EQ(session.Match().Winner(), RedSide);
}

// After a pass one side makes two moves in a row: the sides of the moves,
// as the move list and the replay name them, come from the positions, not
// from taking turns.
TEST(MatchEnd, TheSideOfEachMoveAfterAPassIsTheRules)
{
    const CMatch start = RedWalledIn(GreenSide);
    ASSERT_EQ(start.Soundness(), "");
    // Two moves of the green key, each leaving red walled in.
    std::vector<CRecordedMove> moves;
    CMatch match = start;
    for (int made = 0; made < 2; ++made)
    {
        ASSERT_EQ(match.SideToMove(), GreenSide);
        CMoveList list;
        GenerateMoves(match, &list);
        const CMove* keyMove = nullptr;
        for (int i = 0; i < list.count && keyMove == nullptr; ++i)
        {
            keyMove = list.moves[i].index == KeyIndex ? &list.moves[i] : nullptr;
        }
        ASSERT_NE(keyMove, nullptr);
        moves.push_back(RecordedMoveOf(*keyMove));
        match.Play(*keyMove);
        ASSERT_EQ(ApplyNoMoveRule(&match), NoMoveOutcome::Passed);
    }

    const std::vector<int> sides = RecordedMoveSides(start, moves);
    EXPECT_EQ(sides, (std::vector<int>{GreenSide, GreenSide}));
    EXPECT_EQ(FormatRecordedMove(moves[1], sides[1]).substr(0, 2), "GK");

    CMatchReplay replay;
    ASSERT_TRUE(replay.Load(start, moves));
    for (size_t number = 0; number < moves.size(); ++number)
    {
        SCOPED_TRACE(number);
        EXPECT_EQ(replay.SideOf(number), GreenSide);
        const std::vector<CCommand> steps = replay.StepsOf(number, CommandOrigin::Network);
        ASSERT_FALSE(steps.empty());
        EXPECT_EQ(steps.front().side, GreenSide);
    }
    // The replay passes red's turn as play did, and ends where play did.
    EXPECT_EQ(replay.Position(1).SideToMove(), GreenSide);
    EXPECT_EQ(replay.Position(2), match);

    // A game from the start that never passes takes turns.
    CMatch plain = CMatch::Starting(RedSide);
    std::vector<CRecordedMove> turns;
    for (int made = 0; made < 3; ++made)
    {
        CMoveList list;
        GenerateMoves(plain, &list);
        ASSERT_GT(list.count, 0);
        turns.push_back(RecordedMoveOf(list.moves[0]));
        plain.Play(list.moves[0]);
        ASSERT_EQ(ApplyNoMoveRule(&plain), NoMoveOutcome::None);
    }
    EXPECT_EQ(RecordedMoveSides(RedSide, turns), (std::vector<int>{RedSide, GreenSide, RedSide}));
}
