// SPDX-License-Identifier: GPL-3.0-or-later
// The whole position two instances compare and exchange: what it captures
// of a match in the middle of a roll, how it travels in one message, what a
// receiver refuses, and what taking one over does to the board.
#include "game/match_fixture.h"
#include "net/position.h"

#include <gtest/gtest.h>

namespace
{
class Position : public ::testing::Test
{
  protected:
    void SetUp() override { NewMatch(); }
    void TearDown() override { NewMatch(); }
};

// The red die that SomePosition moves: the first showing at least four.
int MovedIndex()
{
    for (int index = 0; index < PiecesPerSide; ++index)
    {
        if (index != KeyIndex && players[RedSide].pieces[index].TopFace() >= 4)
        {
            return index;
        }
    }
    return 0;
}

// A position with something in every field: a red die two squares up and
// one across, green's die 8 captured, red in the middle of the move.
CPosition SomePosition()
{
    players[RedSide].Select(RedPickBase + MovedIndex());
    EXPECT_EQ(StepAll({NextRow, NextRow, NextColumn}), 3);
    players[GreenSide].pieces[8].captured = true;
    game.board[71] = EmptySquare;
    return CapturePosition();
}
} // namespace

TEST_F(Position, ARollUnderWayIsCapturedAsItWillEnd)
{
    CPiece& die = players[RedSide].pieces[2];
    players[RedSide].Select(die.pickName);
    ASSERT_TRUE(game.Step(NextRow)); // the roll has begun, nothing committed yet
    const CPosition during = CapturePosition();
    FinishRoll(die);
    const CPosition after = CapturePosition();
    EXPECT_EQ(during.pieces[RedSide][2].square, 11);
    EXPECT_EQ(during.pieces[RedSide][2].top, die.TopFace());
    EXPECT_EQ(during.pieces[RedSide][2].posZ, die.PosZFace());
    EXPECT_EQ(PositionChecksum(during), PositionChecksum(after));
}

TEST_F(Position, TheChecksumSeesEveryFieldItCovers)
{
    const CPosition base = SomePosition();
    const auto differs = [&](auto change)
    {
        CPosition other = base;
        change(other);
        return PositionChecksum(other) != PositionChecksum(base);
    };
    EXPECT_TRUE(differs([](CPosition& p) { p.pieces[GreenSide][3].square = 40; }));
    EXPECT_TRUE(differs([](CPosition& p) { p.pieces[RedSide][1].captured = true; }));
    EXPECT_TRUE(differs([](CPosition& p) { p.pieces[RedSide][0].top = 7 - p.pieces[RedSide][0].top; }));
    EXPECT_TRUE(differs([](CPosition& p) { p.currentPlayer = GreenSide; }));
    EXPECT_TRUE(differs([](CPosition& p) { p.movesLeft += 1; }));
    EXPECT_TRUE(differs([](CPosition& p) { p.winner = RedSide; }));
}

TEST_F(Position, TravelsWholeInOneMessage)
{
    const CPosition sent = SomePosition();
    const MessageBuffer message = BuildPositionMessage(sent, ReportedPosition, 17, 5);
    CPositionMessage read;
    ASSERT_TRUE(ReadPositionMessage(message, &read));
    EXPECT_EQ(read.kind, ReportedPosition);
    EXPECT_EQ(read.sent, 17u);
    EXPECT_EQ(read.received, 5u);
    EXPECT_TRUE(SamePosition(read.position, sent));
    EXPECT_EQ(read.position.selectedIndex, sent.selectedIndex);
    EXPECT_EQ(read.position.stepCount, 3);
    EXPECT_EQ(read.position.segmentCount, 2);
    EXPECT_TRUE(read.position.moving);
    for (int k = 0; k < MaxMoveSteps; ++k)
    {
        EXPECT_EQ(read.position.history[k], sent.history[k]) << k;
    }
    EXPECT_TRUE(read.position.pieces[GreenSide][8].captured);
}

TEST_F(Position, AnUnsoundMessageIsRefused)
{
    const CPosition sound = SomePosition();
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
    };
    for (const WordCase& c : words)
    {
        MessageBuffer broken = message;
        WriteWord(broken, c.word, c.value);
        EXPECT_FALSE(ReadPositionMessage(broken, &read)) << c.what;
    }

    // Positions that cannot be, sent with their own checksum.
    struct PositionCase
    {
        const char* what;
        void (*spoil)(CPosition&);
    };
    const PositionCase positions[] = {
        {"two pieces on one square",
         [](CPosition& p) { p.pieces[GreenSide][0].square = p.pieces[RedSide][KeyIndex].square; }},
        {"a die with 1 on top and toward +z",
         [](CPosition& p) { p.pieces[RedSide][1].top = p.pieces[RedSide][1].posZ = 1; }},
        {"opposite faces on top and toward +z",
         [](CPosition& p) { p.pieces[RedSide][1].posZ = 7 - p.pieces[RedSide][1].top; }},
        {"a selected piece beyond the nine", [](CPosition& p) { p.selectedIndex = 12; }},
        {"a step in the history beyond the steps made",
         [](CPosition& p) { p.history[p.stepCount] = NextRow; }},
        {"a made step that goes nowhere", [](CPosition& p) { p.history[0] = NoStep; }},
    };
    for (const PositionCase& c : positions)
    {
        CPosition spoilt = sound;
        c.spoil(spoilt);
        EXPECT_FALSE(
            ReadPositionMessage(BuildPositionMessage(spoilt, AuthoritativePosition, 1, 1), &read))
            << c.what;
    }
}

TEST_F(Position, TakingOneOverPutsEveryPieceWhereItSays)
{
    const CPosition wanted = SomePosition();
    NewMatch();
    players[GreenSide].Select(GreenPickBase + 2);
    game.currentPlayer = GreenSide;
    ASSERT_TRUE(game.Step(NextRow)); // a roll under way here, to be replaced
    ApplyPosition(wanted);
    EXPECT_TRUE(SamePosition(CapturePosition(), wanted));
    int onBoard = 0;
    for (const PickName name : game.board)
    {
        onBoard += name != EmptySquare ? 1 : 0;
    }
    EXPECT_EQ(onBoard, 17);
    for (const CPlayer& player : players)
    {
        for (const CPiece& piece : player.pieces)
        {
            EXPECT_EQ(piece.rollDir, NoStep);
            if (!piece.captured)
            {
                EXPECT_EQ(game.board[piece.square], piece.pickName);
                EXPECT_FLOAT_EQ(piece.x, -19.25f + 5.5f * static_cast<float>(piece.square / 9));
                EXPECT_FLOAT_EQ(piece.z, 22.0f - 5.5f * static_cast<float>(piece.square % 9));
            }
        }
    }
    EXPECT_EQ(game.currentPlayer, RedSide);
    EXPECT_EQ(players[RedSide].selected, &players[RedSide].pieces[0]);
    EXPECT_TRUE(players[RedSide].pieces[0].selected);
    EXPECT_EQ(players[GreenSide].selected, nullptr);
    // The move goes on from there under the rules.
    EXPECT_EQ(players[RedSide].movesLeft, wanted.movesLeft);
    ASSERT_GT(wanted.movesLeft, 0);
    EXPECT_TRUE(game.Step(NextColumn));
}
