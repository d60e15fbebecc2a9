// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/game.h"
#include "match_fixture.h"

#include <gtest/gtest.h>

namespace
{
// Red die index 3 (six moves) alone on the board at `square`, selected.
CPiece& LoneRedDie(SquareIndex square)
{
    // NewMatch puts back the opening position, so a loop can call this once per case. The returned
    // reference points into the shared players array, and the next call resets that same die.
    NewMatch();
    CPiece& die = players[RedSide].pieces[3];
    // The square is set before ClearBoardExcept so that the board it leaves shows the die there;
    // Select then counts the die's six moves.
    die.square = square;
    ClearBoardExcept({&die});
    players[RedSide].Select(die.pickName);
    return die;
}

// Field order matters, since the tests write expected values as plain lists: {5, 1, 1, true} means
// five moves left after one step in one straight segment.
struct MoveState
{
    int32_t movesLeft, stepCount, segmentCount;
    bool moving;
    bool operator==(const MoveState&) const = default;
};

MoveState StateOf(const CPlayer& p)
{
    // This is a copy, so a state saved before stepping can still be compared after the player has
    // changed.
    return {p.movesLeft, p.stepCount, p.segmentCount, p.moving};
}
} // namespace

TEST(MoveRules, BoardEdgesPerDirection)
{
    struct Case
    {
        SquareIndex square;
        StepDir dir;
        bool allowed;
    };
    // Squares run nine to a row, so a row step changes the index by 9 and a column step by 1. The
    // index range alone can't decide a column step: 8 + 1 = 9 is a real square, but it starts the
    // next row, so the step must be refused. 62 + 9 = 71 is the last square and is allowed.
    const Case cases[] = {
        {4, PrevRow, false},     {4, NextRow, true},      {66, NextRow, false},
        {67, PrevRow, true},     {8, NextColumn, false},  {8, PrevColumn, true},
        {9, PrevColumn, false},  {9, NextColumn, true},   {17, NextColumn, false},
        {71, NextColumn, false}, {71, NextRow, false},    {0, PrevColumn, false},
        {0, PrevRow, false},     {62, NextRow, true},     {63, PrevColumn, false},
        {35, NextColumn, false}, {36, PrevColumn, false}, {40, PrevColumn, true},
    };
    for (const Case& c : cases)
    {
        CPiece& die = LoneRedDie(c.square);
        EXPECT_EQ(game.Step(c.dir), c.allowed) << "square " << c.square << " dir " << c.dir;
        if (c.allowed)
        {
            EXPECT_EQ(game.board[c.square + SquareOffset(c.dir)], die.pickName);
            EXPECT_EQ(game.board[c.square], EmptySquare);
            EXPECT_EQ(die.rollDir, c.dir);
            EXPECT_EQ(die.square, c.square) << "the square changes when the roll ends";
        }
        else
        {
            // A refused step costs nothing: the die keeps its square on the board and all six
            // moves, and the move has not begun.
            EXPECT_EQ(game.board[c.square], die.pickName);
            EXPECT_EQ(StateOf(players[RedSide]), (MoveState{6, 0, 0, false}));
        }
    }
}

TEST(MoveRules, RedKeyFirstStep)
{
    NewMatch();
    // The key starts on square 4, where a row back is off the board, square 5 holds die 21 and 4 +
    // 9 = 13 is empty. The two refusals must not use up its single move, or the third step would
    // fail.
    players[RedSide].Select(RedKeyName);
    EXPECT_FALSE(game.Step(PrevRow));
    EXPECT_FALSE(game.Step(NextColumn)) << "blocked by its own die";
    EXPECT_TRUE(game.Step(NextRow));
    EXPECT_EQ(game.board[13], RedKeyName);
    // The turn passes within Step itself; no FinishRoll is needed first.
    EXPECT_EQ(game.currentPlayer, GreenSide) << "the key's one step ends the move";
}

TEST(MoveRules, NoReversalAndAtMostOneTurn)
{
    CPiece& die = LoneRedDie(20);
    // StepAll lets each roll finish, since a rolling die refuses the next step. The die now stands
    // on 38, by way of 29.
    ASSERT_EQ(StepAll({NextRow, NextRow}), 2);
    EXPECT_FALSE(game.Step(PrevRow)) << "straight back";
    EXPECT_TRUE(game.Step(NextColumn)) << "the second segment";
    FinishRoll(die);
    EXPECT_FALSE(game.Step(NextRow)) << "a third segment";
    EXPECT_FALSE(game.Step(PrevColumn)) << "straight back";
    EXPECT_TRUE(game.Step(NextColumn)) << "the second segment goes on";
    FinishRoll(die);
    // Four steps were accepted, 20 to 29, 38, 39 and 40, so 6 - 4 = 2 are left and the refused
    // tries left no trace. moving is still true after FinishRoll: it says that the move has begun,
    // not that the die is rolling.
    EXPECT_EQ(StateOf(players[RedSide]), (MoveState{2, 4, 2, true}));
    EXPECT_EQ(game.board[40], die.pickName);
    EXPECT_EQ(die.square, 40);
}

TEST(MoveRules, TheFirstStepMayGoAnyWay)
{
    for (StepDir d : {NextRow, PrevRow, NextColumn, PrevColumn})
    {
        // A fresh match for each direction leaves no earlier step to reverse or turn from, and all
        // four neighbours of 40 are empty squares on the board.
        LoneRedDie(40);
        EXPECT_TRUE(game.Step(d)) << d;
    }
}

TEST(MoveRules, ARollingPieceRefusesStepsAndUndo)
{
    CPiece& die = LoneRedDie(40);
    ASSERT_TRUE(game.Step(NextRow));
    EXPECT_FALSE(game.Step(NextRow));
    game.UndoStep(false);
    // Only the first step counts: while the die rolls from 40 to 49, neither the second step nor
    // the undo may touch the counters or the board.
    EXPECT_EQ(StateOf(players[RedSide]), (MoveState{5, 1, 1, true}));
    EXPECT_EQ(game.board[49], die.pickName);
    FinishRoll(die);
    EXPECT_TRUE(game.Step(NextRow));
}

TEST(MoveRules, GreenStepsAreReversed)
{
    NewMatch(GreenSide);
    CPlayer& green = players[GreenSide];
    CPiece& die = green.pieces[3]; // six moves, on square 66
    ClearBoardExcept({&die});
    green.Select(die.pickName);
    // Green's directions are turned round before use, so rollDir and history match the change in
    // the square index: 66 - 9 = 57, then 57 - 1 = 56.
    ASSERT_TRUE(game.Step(NextRow)); // Up: toward red's home row
    EXPECT_EQ(die.rollDir, PrevRow);
    EXPECT_EQ(game.board[57], die.pickName);
    FinishRoll(die);
    ASSERT_TRUE(game.Step(NextColumn)); // Left, seen from green's end
    EXPECT_EQ(die.rollDir, PrevColumn);
    EXPECT_EQ(game.board[56], die.pickName);
    EXPECT_EQ(green.history[0], PrevRow) << "history is kept in red's view";
    EXPECT_EQ(green.history[1], PrevColumn);
}

TEST(MoveRules, DirectionsOutsideTheFourAreRefused)
{
    // Both sides are tried because green's directions are reversed on the way in and red's are
    // not; a bad value must be refused on either path.
    for (int side = RedSide; side <= GreenSide; ++side)
    {
        NewMatch(side);
        players[side].Select(players[side].pieces[3].pickName);
        for (StepDir d : {NoStep, StepDir{5}, StepDir{-1}, StepDir{0x7fffffff}})
        {
            EXPECT_FALSE(game.Step(d)) << d;
        }
        EXPECT_EQ(StateOf(players[side]), (MoveState{6, 0, 0, false}));
    }
}

TEST(MoveRules, NoStepWithoutASelection)
{
    NewMatch();
    EXPECT_FALSE(game.Step(NextRow));
    game.UndoStep(false);
    EXPECT_EQ(game.board[3], 19);
}

TEST(MoveRules, AnyPieceBlocksAndOnlyTheLastStepTakes)
{
    // Red die index 2 (two moves) on square 20, its own die beside it, green
    // dice one row on and two columns back.
    NewMatch();
    CPlayer& red = players[RedSide];
    CPlayer& green = players[GreenSide];
    CPiece& die = red.pieces[2];
    CPiece& own = red.pieces[5];
    CPiece& ahead = green.pieces[0];
    CPiece& behind = green.pieces[1];
    die.square = 20;
    own.square = 21;
    ahead.square = 29;
    behind.square = 18;
    ClearBoardExcept({&die, &own, &ahead, &behind});
    red.Select(die.pickName);
    // The refusals below depend on two moves being left. With one left, the step onto 29 would be
    // the last and would take the green die.
    ASSERT_EQ(red.movesLeft, 2);
    EXPECT_FALSE(game.Step(NextColumn)) << "its own side's piece";
    EXPECT_FALSE(game.Step(NextRow)) << "an opposing piece on the first of two steps";
    EXPECT_FALSE(ahead.captured);
    ASSERT_TRUE(game.Step(PrevColumn));
    FinishRoll(die);
    EXPECT_TRUE(game.Step(PrevColumn)) << "the last step takes";
    EXPECT_TRUE(behind.captured);
    EXPECT_FALSE(ahead.captured);
    EXPECT_EQ(game.board[18], die.pickName);
    EXPECT_EQ(game.board[19], EmptySquare);
    EXPECT_EQ(game.winner, NoWinner);
    EXPECT_EQ(game.currentPlayer, GreenSide);
}

TEST(MoveRules, AKeyTakesWithItsOnlyStep)
{
    NewMatch(GreenSide);
    CPiece& key = players[GreenSide].pieces[KeyIndex];
    CPiece& die = players[RedSide].pieces[0];
    // Green's forward step lowers the index by a row, so from 67 the key reaches 67 - 9 = 58.
    PutPiece(die, 58); // just in front of the green key, in green's view
    players[GreenSide].Select(GreenKeyName);
    ASSERT_TRUE(game.Step(NextRow));
    EXPECT_TRUE(die.captured);
    EXPECT_EQ(game.board[58], key.pickName);
}

TEST(MoveRules, TakingBackStepsRestoresTheMoveAndTheBoard)
{
    NewMatch();
    CPlayer& red = players[RedSide];
    CPiece& die = red.pieces[3]; // six moves from square 3
    red.Select(die.pickName);
    const MoveState selected = StateOf(red);
    PickName before[BoardSquares];
    std::copy(std::begin(game.board), std::end(game.board), before);

    ASSERT_EQ(StepAll({NextRow, NextRow, NextColumn}), 3);
    EXPECT_EQ(StateOf(red), (MoveState{3, 3, 2, true}));
    // The die went 3, 12, 21, 22, turning on the third step. Undoing that turn drops the second
    // segment, while undoing a straight step lowers only the step count.
    const MoveState afterTwo{4, 2, 1, true};
    const MoveState afterOne{5, 1, 1, true};
    game.UndoStep(false);
    EXPECT_EQ(die.rollDir, PrevColumn) << "it rolls back";
    EXPECT_EQ(game.board[21], die.pickName);
    EXPECT_EQ(game.board[22], EmptySquare);
    EXPECT_EQ(StateOf(red), afterTwo);
    // Each undo is itself a roll, so it must finish before the next undo is accepted.
    FinishRoll(die);
    game.UndoStep(false);
    FinishRoll(die);
    EXPECT_EQ(StateOf(red), afterOne) << "a straight step keeps its segment";
    game.UndoStep(false);
    FinishRoll(die);
    EXPECT_EQ(StateOf(red), selected);
    EXPECT_TRUE(std::equal(std::begin(before), std::end(before), std::begin(game.board)));
    EXPECT_EQ(die.square, 3);
    EXPECT_EQ(die.TopFace(), 6);
    EXPECT_EQ(red.selected, &die) << "the selection stays, and may change again";

    game.UndoStep(false);
    EXPECT_EQ(StateOf(red), selected) << "nothing left to take back";
    // Another die can be chosen here only because taking back the last step also ended the move.
    red.Select(17);
    EXPECT_EQ(red.selected, &red.pieces[1]);
}

TEST(MoveRules, AfterAWinNothingSteps)
{
    NewMatch();
    players[RedSide].Select(19);
    // The winner is set after the selection, with square 12 ahead empty, so nothing but the win
    // can cause the refusal.
    game.winner = RedSide;
    EXPECT_FALSE(game.Step(NextRow));
    EXPECT_EQ(game.board[3], 19);
}
