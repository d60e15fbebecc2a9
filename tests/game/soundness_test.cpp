// SPDX-License-Identifier: GPL-3.0-or-later
// The one check of a match from outside: every case is a position that no
// play reaches, each refused with the rule it breaks; positions play does
// reach pass.
#include "game/match.h"
#include "match_fixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace
{
// Edits a copy and writes it back, so only the square changes; the faces and the captured flag
// stay as they were. That lets a case break one rule without touching another.
void Move(CMatch& match, int side, int index, SquareIndex square)
{
    CPieceState piece = match.Piece(side, index);
    piece.square = square;
    match.SetPiece(side, index, piece);
}

// Sets only the captured flag. The piece keeps the square it stood on, and no winner is named,
// which is what the cases below rely on.
void Take(CMatch& match, int side, int index)
{
    CPieceState piece = match.Piece(side, index);
    piece.captured = true;
    match.SetPiece(side, index, piece);
}
} // namespace

// Soundness answers with one line of text, so each case has to leave the other rules intact;
// otherwise a different rule could answer first and the search for the expected words would fail.
TEST(Soundness, PositionsNoPlayReachesAreRefusedByTheirRule)
{
    struct Case
    {
        const char* what;
        // Spoils the match in place, through the reference it is given.
        std::function<void(CMatch&)> spoil;
        const char* rule; // a part of the log line
    };
    const Case cases[] = {
        {"two dice on one square", [](CMatch& m) { Move(m, RedSide, 0, 1); }, "two pieces"},
        {"a die off the board", [](CMatch& m) { Move(m, RedSide, 0, 72); }, "off the board"},
        {"opposite faces side by side",
         [](CMatch& m)
         {
             // 5 and 2 add up to seven, so on a die they lie opposite each other and can never be
             // neighbours.
             CPieceState p = m.Piece(RedSide, 0);
             p.faces = {5, 2, 3};
             m.SetPiece(RedSide, 0, p);
         },
         "faces"},
        {"a die's mirror image",
         [](CMatch& m)
         {
             // No two of 5, 6 and 4 add up to seven, so the three may meet at a corner; only the
             // order in which they go round it is wrong.
             CPieceState p = m.Piece(RedSide, 0);
             p.faces = {5, 6, 4};
             m.SetPiece(RedSide, 0, p);
         },
         "faces"},
        {"its own key taken with no winner", [](CMatch& m) { Take(m, GreenSide, KeyIndex); },
         "taken but nobody has won"},
        {"the other key home with no winner",
         [](CMatch& m)
         {
             // Square 4 is where red's key starts. Red's key makes room by going to 3, and die 3
             // leaves that square for 40, so that no square ends up with two pieces and only the
             // missing winner is left to find.
             Move(m, RedSide, 3, 40);
             Move(m, RedSide, KeyIndex, 3);
             Move(m, GreenSide, 3, 41);
             Move(m, GreenSide, KeyIndex, 4);
         },
         "home but nobody has won"},
        {"every piece of a side taken with no winner",
         [](CMatch& m)
         {
             // The loop takes the key along with the dice. The words looked for are the part
             // shared by the taken and the home message, so this case does not pin down which of
             // the two is given.
             for (int i = 0; i < PiecesPerSide; ++i)
             {
                 Take(m, GreenSide, i);
             }
         },
         "nobody has won"},
        {"a winner with both keys standing", [](CMatch& m) { m.SetWinner(RedSide); },
         "neither home"},
        {"the key selected with five steps left",
         [](CMatch& m)
         {
             // A key has a single step to make, whatever a die could do with five.
             CMoveState move;
             move.selected = KeyIndex;
             move.movesLeft = 5;
             m.SetMove(move);
         },
         "more than one step"},
        {"a die owing other than its top face",
         [](CMatch& m)
         {
             // No step has been made yet, so the steps left should equal the top face: 6, not 4.
             CMoveState move;
             move.selected = 3; // shows 6
             move.movesLeft = 4;
             m.SetMove(move);
         },
         "top face"},
        {"a history that turns straight back",
         [](CMatch& m)
         {
             // From 21 the two steps lead to 30 and back to 21, all on the board, and 4 left plus
             // 2 made is the 6 the die shows. Only the reversal is wrong.
             Move(m, RedSide, 3, 21);
             CMoveState move;
             move.selected = 3;
             move.movesLeft = 4;
             move.stepCount = 2;
             move.segmentCount = 1;
             move.moving = true;
             move.history[0] = NextRow;
             move.history[1] = PrevRow;
             m.SetMove(move);
         },
         "straight back"},
        {"a path that leaves the board",
         [](CMatch& m)
         {
             // 5 left plus 1 made gives the 6 on top, so the count is right. Undoing one row of
             // nine squares from 3 is what leads off the board.
             CMoveState move;
             move.selected = 3; // on square 3
             move.movesLeft = 5;
             move.stepCount = 1;
             move.segmentCount = 1;
             move.moving = true;
             move.history[0] = NextRow; // from square -6
             m.SetMove(move);
         },
         "leaves the board"},
        {"a selection with nothing selected",
         [](CMatch& m)
         {
             // Steps are owed, but the selected index keeps its default.
             CMoveState move;
             move.movesLeft = 3;
             m.SetMove(move);
         },
         "nothing selected"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // A fresh match for each case, so that no damage carries over to the next.
        CMatch match = CMatch::Starting(RedSide);
        c.spoil(match);
        const std::string fault = match.Soundness();
        // An empty answer means a sound match, and it fails here too, since no rule text is empty.
        EXPECT_NE(fault.find(c.rule), std::string::npos) << fault;
    }
}

TEST(Soundness, PositionsPlayReachesPass)
{
    CMatch match = CMatch::Starting(RedSide);
    EXPECT_EQ(match.Soundness(), "");
    ASSERT_TRUE(match.Select(3));
    EXPECT_EQ(match.Soundness(), "") << "a die selected";
    // Three of the six steps are made, so the move is still open, with one change of direction in
    // its history.
    ASSERT_EQ(StepAll(match, {NextRow, NextRow, NextColumn}), 3);
    EXPECT_EQ(match.Soundness(), "") << "a move under way with a turn";
    // Every die of a side taken, its key still standing: a side may lose all
    // its dice and play on with the key.
    CMatch keysOnly = BoardWith({});
    EXPECT_EQ(keysOnly.Soundness(), "");
    // A finished match: red's key took green's.
    CMatch won = BoardWith({{RedSide, KeyIndex, 40}, {GreenSide, KeyIndex, 49}});
    ASSERT_TRUE(won.Select(KeyIndex));
    // One row is nine squares, so the step from 40 lands on 49, where green's key stands.
    ASSERT_EQ(won.Step(NextRow), StepAllowed);
    EXPECT_EQ(won.Soundness(), "");
    // The turn stays with the winner, so a match won by red with green to move cannot come from
    // play.
    won.SetSideToMove(GreenSide);
    EXPECT_NE(won.Soundness(), "") << "the winner moved last";
}
