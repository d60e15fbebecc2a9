// SPDX-License-Identifier: GPL-3.0-or-later
// The match as two instances compare and exchange it: its checksum (the same
// an older build computes), how it travels in one message, what a receiver
// refuses, and, over real loopback sockets, what taking the host's over does
// and which unsound positions from a marked host never reach the board.
#include "connection_fixture.h"

#include "game/match.h"
#include "game/match_session.h"
#include "net/position.h"
#include "net/session.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
using namespace connection_fixture;

// The red die that SomeMatch moves: the first showing at least four.
int MovedIndex(const CMatch& match)
{
    for (int index = 0; index < PiecesPerSide; ++index)
    {
        if (index != KeyIndex && match.Piece(RedSide, index).faces.top >= 4)
        {
            return index;
        }
    }
    return 0;
}

void Take(CMatch& match, int side, int index)
{
    CPieceState piece = match.Piece(side, index);
    piece.captured = true;
    match.SetPiece(side, index, piece);
}

void PlaceAt(CMatch& match, int side, int index, SquareIndex square)
{
    CPieceState piece = match.Piece(side, index);
    piece.square = square;
    match.SetPiece(side, index, piece);
}

// A match with something in every field: a red die two squares up and one
// across, green's die 8 taken, red in the middle of the move.
CMatch SomeMatch()
{
    CMatch match = CMatch::Starting(RedSide);
    EXPECT_TRUE(match.Select(MovedIndex(match)));
    for (const StepDir d : {NextRow, NextRow, NextColumn})
    {
        EXPECT_EQ(match.Step(d), StepAllowed);
    }
    Take(match, GreenSide, 8);
    EXPECT_EQ(match.Soundness(), "");
    return match;
}

class Position : public ::testing::Test
{
};

// This instance joins a marked host that plays green and moves first.
class PositionFromTheHost : public ConnectionFixture
{
  protected:
    void JoinTheHost()
    {
        JoinPeerAt("127.0.0.1");
        Send(MarkedName("Alice", GreenSide));
        FramesWhile([] { return screen->mode != Playing; });
        ASSERT_EQ(screen->mode, Playing);
        ASSERT_EQ(Match().SideToMove(), GreenSide);
        ASSERT_TRUE(NetInStep());
    }
};
} // namespace

TEST_F(Position, AStepIsInTheMatchAtOnceAndTheRollChangesNoChecksum)
{
    CMatchSession session;
    session.Begin(CMatch::Starting(RedSide), Person, Person, true, false);
    const CDieOrientation before = session.Match().Piece(RedSide, 2).faces;
    ASSERT_EQ(session.Submit({CommandKind::Select, CommandOrigin::Person, RedSide, 2, NoStep}),
              StepAllowed);
    ASSERT_EQ(session.Submit({CommandKind::Step, CommandOrigin::Person, RedSide, 2, NextRow}),
              StepAllowed);
    ASSERT_TRUE(session.Rolling()); // the roll has begun on screen
    const uint32_t during = PositionChecksum(session.Match());
    EXPECT_EQ(session.Match().Piece(RedSide, 2).square, 11);
    EXPECT_EQ(session.Match().Piece(RedSide, 2).faces, before.Rolled(NextRow));
    session.RollFinished();
    EXPECT_EQ(PositionChecksum(session.Match()), during);
}

// The other instance may be an older build: the checksum of a match is the
// one it computes, word for word.
TEST_F(Position, TheChecksumIsTheOneEveryBuildComputes)
{
    EXPECT_EQ(PositionChecksum(CMatch::Starting(RedSide)), 0x1ea844b1u);
    EXPECT_EQ(PositionChecksum(CMatch::Starting(GreenSide)), 0xb29a5c80u);
    EXPECT_EQ(PositionChecksum(SomeMatch()), 0xb863be83u);
}

TEST_F(Position, TheChecksumSeesEveryFieldItCovers)
{
    const CMatch base = SomeMatch();
    const auto differs = [&](auto change)
    {
        CMatch other = base;
        change(other);
        return PositionChecksum(other) != PositionChecksum(base);
    };
    EXPECT_TRUE(differs([](CMatch& m) { PlaceAt(m, GreenSide, 3, 40); }));
    EXPECT_TRUE(differs([](CMatch& m) { Take(m, RedSide, 1); }));
    EXPECT_TRUE(differs(
        [](CMatch& m)
        {
            CPieceState piece = m.Piece(RedSide, 0);
            piece.faces.top = static_cast<int8_t>(7 - piece.faces.top);
            m.SetPiece(RedSide, 0, piece);
        }));
    EXPECT_TRUE(differs([](CMatch& m) { m.SetSideToMove(GreenSide); }));
    EXPECT_TRUE(differs(
        [](CMatch& m)
        {
            CMoveState move = m.Move();
            move.movesLeft += 1;
            m.SetMove(move);
        }));
    EXPECT_TRUE(differs([](CMatch& m) { m.SetWinner(RedSide); }));
}

TEST_F(Position, TravelsWholeInOneMessage)
{
    const CMatch sent = SomeMatch();
    const MessageBuffer message = BuildPositionMessage(sent, ReportedPosition, 17, 5);
    CPositionMessage read;
    std::string fault;
    ASSERT_TRUE(ReadPositionMessage(message, &read, &fault)) << fault;
    EXPECT_EQ(read.kind, ReportedPosition);
    EXPECT_EQ(read.sent, 17u);
    EXPECT_EQ(read.received, 5u);
    EXPECT_TRUE(SamePosition(read.match, sent));
    // Faces, the move under way and its history: the whole match.
    EXPECT_EQ(read.match, sent);
    EXPECT_EQ(read.match.Move().selected, sent.Move().selected);
    EXPECT_EQ(read.match.Move().stepCount, 3);
    EXPECT_EQ(read.match.Move().segmentCount, 2);
    EXPECT_TRUE(read.match.Move().moving);
    for (int k = 0; k < MaxMoveSteps; ++k)
    {
        EXPECT_EQ(read.match.Move().history[k], sent.Move().history[k]) << k;
    }
    EXPECT_TRUE(read.match.Piece(GreenSide, 8).captured);
}

TEST_F(Position, AnUnsoundMessageIsRefused)
{
    const CMatch sound = SomeMatch();
    const MessageBuffer message = BuildPositionMessage(sound, AuthoritativePosition, 1, 1);
    CPositionMessage read;
    ASSERT_TRUE(ReadPositionMessage(message, &read));

    // Words that do not add up.
    struct WordCase
    {
        const char* what;
        int word;
        uint32_t value;
    };
    const WordCase words[] = {
        {"no marker", SessionMarkerWord, 0},
        {"a kind of its own", 1, 7},
        {"a checksum of another position", 15, ReadWord(message, 15) ^ 1},
        {"a winner that is no side", 11, ReadWord(message, 11) | 6u},
    };
    for (const WordCase& c : words)
    {
        MessageBuffer broken = message;
        WriteWord(broken, c.word, c.value);
        std::string fault;
        EXPECT_FALSE(ReadPositionMessage(broken, &read, &fault)) << c.what;
        EXPECT_NE(fault, "") << c.what;
    }

    // Matches that cannot be, sent with their own checksum.
    struct MatchCase
    {
        const char* what;
        void (*spoil)(CMatch&);
    };
    const MatchCase matches[] = {
        {"two pieces on one square",
         [](CMatch& m) { PlaceAt(m, GreenSide, 0, m.Piece(RedSide, KeyIndex).square); }},
        {"a die with 1 on top and toward +z",
         [](CMatch& m)
         {
             CPieceState piece = m.Piece(RedSide, 1);
             piece.faces.top = piece.faces.posZ = 1;
             m.SetPiece(RedSide, 1, piece);
         }},
        {"opposite faces on top and toward +z",
         [](CMatch& m)
         {
             CPieceState piece = m.Piece(RedSide, 1);
             piece.faces.posZ = static_cast<int8_t>(7 - piece.faces.top);
             m.SetPiece(RedSide, 1, piece);
         }},
        {"a selected piece beyond the nine",
         [](CMatch& m)
         {
             CMoveState move = m.Move();
             move.selected = 12;
             m.SetMove(move);
         }},
        {"a step in the history beyond the steps made",
         [](CMatch& m)
         {
             CMoveState move = m.Move();
             move.history[move.stepCount] = NextRow;
             m.SetMove(move);
         }},
        {"a made step that goes nowhere",
         [](CMatch& m)
         {
             CMoveState move = m.Move();
             move.history[0] = NoStep;
             m.SetMove(move);
         }},
    };
    for (const MatchCase& c : matches)
    {
        CMatch spoilt = sound;
        c.spoil(spoilt);
        std::string fault;
        EXPECT_FALSE(ReadPositionMessage(BuildPositionMessage(spoilt, AuthoritativePosition, 1, 1),
                                         &read, &fault))
            << c.what;
        EXPECT_EQ(fault, spoilt.Soundness()) << c.what;
    }
}

TEST_F(PositionFromTheHost, TakingItOverWaitsForTheRollAndPutsEveryPieceWhereItSays)
{
    JoinTheHost();
    // The host's die 2 steps forward: a roll under way here, held.
    Send(BuildPieceStepMessage(GreenPickBase + 2, NextRow));
    for (int i = 0; i < MaxFrames && !matchSession->Rolling(); ++i)
    {
        Frame(false);
    }
    ASSERT_TRUE(matchSession->Rolling());

    const CMatch wanted = SomeMatch();
    const std::string took = "Took the host's position: " + DescribePosition(wanted);
    Send(BuildPositionMessage(wanted, AuthoritativePosition, 1, 0, 1));
    for (int i = 0; i < MaxFrames && NetInStep(); ++i)
    {
        Frame(false);
    }
    ASSERT_FALSE(NetInStep()); // it has come, and waits while the roll runs
    Frames(5, false);
    EXPECT_FALSE(LogHas(messageLog, took));
    EXPECT_FALSE(Match() == wanted);
    EXPECT_TRUE(matchSession->Rolling());

    Settle();
    EXPECT_TRUE(LogHas(messageLog, took));
    EXPECT_EQ(Match(), wanted);
    EXPECT_FALSE(matchSession->Rolling());
    EXPECT_TRUE(NetInStep());
    int onBoard = 0;
    for (SquareIndex s = 0; s < BoardSquares; ++s)
    {
        onBoard += Match().NameAt(s) != EmptySquare ? 1 : 0;
    }
    EXPECT_EQ(onBoard, 17);
    EXPECT_EQ(Match().SideToMove(), RedSide);
    EXPECT_EQ(Match().Move().selected, MovedIndex(CMatch::Starting(RedSide)));
    // The move goes on from there under the rules.
    EXPECT_EQ(Match().Move().movesLeft, wanted.Move().movesLeft);
    ASSERT_GT(wanted.Move().movesLeft, 0);
    EXPECT_EQ(PersonSteps(NextColumn), StepAllowed);
}

// The host sends its position and plays on at once: its next step comes
// here close behind the position, while a roll still holds the position
// back. The moves received before the position are in it; the step received
// after it is made on it, and is applied on top of it once it is taken.
TEST_F(PositionFromTheHost, AStepSentAfterThePositionIsAppliedOnTopOfIt)
{
    JoinTheHost();
    Send(BuildPieceStepMessage(GreenPickBase + 2, NextRow));
    for (int i = 0; i < MaxFrames && !matchSession->Rolling(); ++i)
    {
        Frame(false);
    }
    ASSERT_TRUE(matchSession->Rolling());

    // The host's board: its step made, and one of this side's dice a square
    // further than here.
    CMatch wanted = Match();
    PlaceAt(wanted, RedSide, 1, 10);
    ASSERT_EQ(wanted.Soundness(), "");
    CMatch after = wanted;
    ASSERT_EQ(after.Step(ToRedView(GreenSide, NextRow)), StepAllowed);
    Send(BuildPositionMessage(wanted, AuthoritativePosition, 1, 0, 1));
    MessageBuffer next = BuildPieceStepMessage(GreenPickBase + 2, NextRow);
    StampMoveCheck(next, 2, PositionChecksum(after), 1);
    Send(next);
    for (int i = 0; i < MaxFrames && (NetInStep() || netLink->moveQueue.empty()); ++i)
    {
        Frame(false);
    }
    ASSERT_TRUE(matchSession->Rolling()); // both have come while the roll runs

    Settle();
    EXPECT_EQ(Match(), after);
    EXPECT_TRUE(NetInStep());
    for (const std::string& line : *messageLog)
    {
        EXPECT_NE(line.rfind("Boards disagree", 0), 0u) << line;
        EXPECT_NE(line.rfind("Dropped", 0), 0u) << line;
    }
}

// A host that sends the marker is trusted no further than the rules: each
// of these positions is refused whole with a line that names the rule it
// breaks, and the board stays as it was.
TEST_F(PositionFromTheHost, AnUnsoundPositionNeverReachesTheBoard)
{
    JoinTheHost();
    struct Case
    {
        const char* what;
        void (*spoil)(CMatch&);
        const char* rule;
    };
    const Case cases[] = {
        {"this side's key taken and play going on", [](CMatch& m) { Take(m, RedSide, KeyIndex); },
         "the red key is taken but nobody has won"},
        {"the host's key on its winning square and play going on",
         [](CMatch& m)
         {
             PlaceAt(m, RedSide, KeyIndex, 13);
             PlaceAt(m, GreenSide, KeyIndex, WinningSquare(GreenSide));
         },
         "the green key is home but nobody has won"},
        {"the host's key selected with 5 steps left",
         [](CMatch& m)
         {
             CMoveState move;
             move.selected = KeyIndex;
             move.movesLeft = 5;
             m.SetMove(move);
         },
         "the green key moves more than one step"},
        {"every piece of this side taken and play going on",
         [](CMatch& m)
         {
             for (int index = 0; index < PiecesPerSide; ++index)
             {
                 Take(m, RedSide, index);
             }
         },
         "the red key is taken but nobody has won"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        CMatch spoilt = Match();
        c.spoil(spoilt);
        ASSERT_EQ(spoilt.Soundness(), c.rule);
        const CMatch before = Match();
        const std::string refused = std::string("Refused the other player's position: ") + c.rule;
        const int seen = LogCount(refused);
        Send(BuildPositionMessage(spoilt, AuthoritativePosition, 0, 0, 1));
        FramesWhile([&] { return LogCount(refused) == seen; });
        EXPECT_EQ(LogCount(refused), seen + 1);
        Settle();
        EXPECT_EQ(Match(), before);
        EXPECT_TRUE(NetInStep());
        EXPECT_FALSE(LogHas(messageLog, "Took the host's position: " + DescribePosition(spoilt)));
    }
}

// A match given up or agreed drawn shows nothing of it on the board: the
// ending travels in the turn word, and a joiner healed after it ends the
// match as the host did. A receiver that reads no ending sees the position
// as it stood before, the same checksum.
TEST_F(PositionFromTheHost, AResignationOrAnAgreedDrawSurvivesTheHeal)
{
    struct Case
    {
        const char* what;
        bool (*end)(CMatch&);
        int winner;
        MatchEnding ending;
    };
    const Case cases[] = {
        {"red resigns", [](CMatch& m) { return m.Resign(RedSide); }, GreenSide,
         MatchEnding::Resigned},
        {"green resigns", [](CMatch& m) { return m.Resign(GreenSide); }, RedSide,
         MatchEnding::Resigned},
        {"a draw agreed", [](CMatch& m) { return m.AgreeDraw(); }, NoWinner,
         MatchEnding::AgreedDraw},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        CMatch ended = SomeMatch();
        ASSERT_TRUE(c.end(ended));
        ASSERT_EQ(ended.Soundness(), "");
        const MessageBuffer message = BuildPositionMessage(ended, AuthoritativePosition, 1, 0, 1);
        CPositionMessage read;
        std::string fault;
        ASSERT_TRUE(ReadPositionMessage(message, &read, &fault)) << fault;
        EXPECT_EQ(read.match, ended);
        EXPECT_EQ(read.match.Ending(), c.ending);
        EXPECT_EQ(read.match.Winner(), c.winner);
        // A reader without bits 17..19 of word 11 sees a drawn match as it
        // stood before (a resigned one it refuses, as it did).
        if (c.winner == NoWinner)
        {
            MessageBuffer plain = message;
            WriteWord(plain, 11, ReadWord(plain, 11) & ~(7u << 17));
            ASSERT_TRUE(ReadPositionMessage(plain, &read, &fault)) << fault;
            CMatch before = ended;
            before.SetEnding(MatchEnding::NotFinished, NoWinner);
            EXPECT_EQ(read.match, before);
            EXPECT_FALSE(read.match.IsOver());
        }
    }

    // Over real sockets: the joiner's board is taken over with the host's
    // resignation, and the match is over here too.
    JoinTheHost();
    CMatch resigned = CMatch::Starting(GreenSide);
    ASSERT_TRUE(resigned.Resign(GreenSide));
    const std::string took = "Took the host's position: " + DescribePosition(resigned);
    Send(BuildPositionMessage(resigned, AuthoritativePosition, 0, 0, 1));
    for (int i = 0; i < MaxFrames && !LogHas(messageLog, took); ++i)
    {
        Frame(false);
    }
    ASSERT_TRUE(LogHas(messageLog, took));
    EXPECT_TRUE(Match().IsOver());
    EXPECT_EQ(Match().Ending(), MatchEnding::Resigned);
    EXPECT_EQ(Match().Winner(), RedSide);
}
