// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/match.h"
#include "match_fixture.h"

#include <gtest/gtest.h>

namespace
{
// Red die 3 (six moves) alone at `square`, selected.
CMatch LoneRedDie(SquareIndex square)
{
    // The other dice are taken and the keys stand on 0 and 71, so paths through the middle of the
    // board meet no other piece. `BoardWith` defaults to red's turn, which selecting a red piece
    // needs.
    CMatch match = BoardWith({{RedSide, 3, square}});
    EXPECT_TRUE(match.Select(3));
    return match;
}

// The part of the move state that the step and undo tests compare in one go. Tests fill it by
// position: `{2, 4, 2, true}` is two moves left, four steps made, two segments, under way.
struct Counts
{
    int32_t movesLeft, stepCount, segmentCount;
    bool moving;
    bool operator==(const Counts&) const = default;
};

Counts CountsOf(const CMatch& match)
{
    const CMoveState& m = match.Move();
    // The order must match the fields of `Counts`. Three of them share a type, so a swap would
    // compile unnoticed.
    return {m.movesLeft, m.stepCount, m.segmentCount, m.moving};
}
} // namespace

TEST(MatchRules, TheStartingPosition)
{
    const CMatch match = CMatch::Starting(GreenSide);
    EXPECT_EQ(match.SideToMove(), GreenSide);
    EXPECT_EQ(match.Winner(), NoWinner);
    EXPECT_EQ(match.NameAt(RedKeyStart), RedKeyName);
    EXPECT_EQ(match.NameAt(GreenKeyStart), GreenKeyName);
    for (int i = 0; i < PiecesPerSide; ++i)
    {
        // Piece i of each side starts in column i: red on 0 to 8, green on 63 to 71.
        EXPECT_EQ(match.NameAt(i), RedPickBase + i);
        EXPECT_EQ(match.NameAt(63 + i), GreenPickBase + i);
    }
    EXPECT_EQ(match.NameAt(40), EmptySquare);
    EXPECT_EQ(match.Soundness(), "");
    EXPECT_EQ(match.Hash(), ComputeMatchHash(match));
    // The two positions differ only in whose turn it is, so the hash must take in the side to
    // move.
    EXPECT_NE(match.Hash(), CMatch::Starting(RedSide).Hash());
}

TEST(MatchRules, BoardEdgesPerDirection)
{
    struct Case
    {
        SquareIndex square;
        StepDir dir;
        bool allowed;
    };
    // Rows are nine squares long. Squares 8, 17 and 35 end a row, so the next number is a valid
    // square but lies in the row after; a range check on the target alone would let the piece wrap
    // round.
    const Case cases[] = {
        {4, PrevRow, false},     {4, NextRow, true},      {66, NextRow, false},
        {67, PrevRow, true},     {8, NextColumn, false},  {8, PrevColumn, true},
        {9, PrevColumn, false},  {9, NextColumn, true},   {17, NextColumn, false},
        {71, NextColumn, false}, {71, NextRow, false},    {0, PrevColumn, false},
        {36, PrevColumn, false}, {35, NextColumn, false}, {40, PrevColumn, true},
    };
    for (const Case& c : cases)
    {
        CMatch match = BoardWith({{RedSide, 3, c.square}}, RedSide);
        // Keys out of the way of the cases on 0 and 71.
        CPieceState key = match.Piece(RedSide, KeyIndex);
        // Neither 30 nor 50 is the start or the target of a case, so the keys cannot cause a
        // refusal that the edge should cause.
        key.square = 30;
        match.SetPiece(RedSide, KeyIndex, key);
        key = match.Piece(GreenSide, KeyIndex);
        key.square = 50;
        match.SetPiece(GreenSide, KeyIndex, key);
        ASSERT_TRUE(match.Select(3));
        // Copied after the selection, so the comparison below also shows that a refused step keeps
        // the piece selected.
        const CMatch before = match;
        const StepRefusal refusal = match.Step(c.dir);
        EXPECT_EQ(refusal == StepAllowed, c.allowed) << "square " << c.square << " dir " << c.dir;
        if (c.allowed)
        {
            EXPECT_EQ(match.NameAt(c.square + SquareOffset(c.dir)), RedPickBase + 3);
            EXPECT_EQ(match.NameAt(c.square), EmptySquare);
            EXPECT_EQ(match.Piece(RedSide, 3).faces, before.Piece(RedSide, 3).faces.Rolled(c.dir));
        }
        else
        {
            EXPECT_EQ(refusal, RefusedOffBoard);
            EXPECT_EQ(match, before) << "a refusal changes nothing";
        }
    }
}

TEST(MatchRules, NoReversalAndAtMostOneTurn)
{
    CMatch match = LoneRedDie(20);
    // From 20 the die goes to 29 and 38. The two turns to `NextColumn` below then bring it to 39
    // and 40, four of its six moves.
    ASSERT_EQ(StepAll(match, {NextRow, NextRow}), 2);
    EXPECT_EQ(match.Step(PrevRow), RefusedReversal);
    EXPECT_EQ(match.Step(NextColumn), StepAllowed) << "the second segment";
    EXPECT_EQ(match.Step(NextRow), RefusedThirdSegment);
    // This step would both reverse the last one and open a third segment; the segment rule is
    // tested first.
    EXPECT_EQ(match.Step(PrevColumn), RefusedThirdSegment) << "the first rule broken is named";
    EXPECT_EQ(match.Step(NextColumn), StepAllowed) << "the second segment goes on";
    EXPECT_EQ(CountsOf(match), (Counts{2, 4, 2, true}));
    EXPECT_EQ(match.NameAt(40), RedPickBase + 3);
    // 7 is no direction, but with both segments used the segment rule answers before the direction
    // is checked. With no step made yet, a bad value gives `RefusedBadDirection`.
    EXPECT_EQ(match.Step(StepDir{7}), RefusedThirdSegment);
}

TEST(MatchRules, RefusalsWithoutAMoveToMake)
{
    CMatch match = BoardWith({{RedSide, 3, 40}});
    EXPECT_EQ(match.Step(NextRow), RefusedNoSelection);
    EXPECT_FALSE(match.Select(0)) << "a taken piece";
    // Indices run from 0 to 8, so 9 is the first one past the end.
    EXPECT_FALSE(match.Select(9));
    EXPECT_FALSE(match.Select(-1));
    ASSERT_TRUE(match.Select(3));
    for (StepDir d : {NoStep, StepDir{5}, StepDir{-1}})
    {
        EXPECT_EQ(match.Step(d), RefusedBadDirection) << d;
    }
}

TEST(MatchRules, AnyPieceBlocksAndOnlyTheLastStepTakes)
{
    // Red die 1 shows 1, die 2 shows 2, die 3 shows 6.
    CMatch match = BoardWith({{RedSide, 2, 40}, {GreenSide, 0, 49}, {RedSide, 3, 41}});
    ASSERT_TRUE(match.Select(2));
    // Green's die stands on 49, which is 40 + 9. Die 2 would reach it with its first step of two,
    // and only the last may take.
    EXPECT_EQ(match.Step(NextRow), RefusedEarlyCapture) << "two moves left";
    EXPECT_EQ(match.Step(NextColumn), RefusedOccupied) << "its own piece";
    ASSERT_EQ(match.Step(PrevRow), StepAllowed);
    ASSERT_EQ(match.Undo(), true);
    ASSERT_EQ(match.Step(PrevColumn), StepAllowed);
    CStepOutcome outcome;
    // The die has gone from 40 to 39. Square 40 is empty again, so only the reversal rule stands
    // in the way.
    ASSERT_EQ(match.Step(NextColumn), RefusedReversal);
    // Green's die is now two rows off, on 58: the first step ends on the empty 49 and the second,
    // being the last, takes.
    match = BoardWith({{RedSide, 2, 40}, {GreenSide, 0, 58}});
    ASSERT_TRUE(match.Select(2));
    ASSERT_EQ(match.Step(NextRow), StepAllowed);
    ASSERT_EQ(match.Step(NextRow, &outcome), StepAllowed) << "the last step takes";
    EXPECT_EQ(outcome.taken, 0);
    EXPECT_TRUE(outcome.turnEnded);
    EXPECT_FALSE(outcome.won);
    EXPECT_TRUE(match.Piece(GreenSide, 0).captured);
    EXPECT_EQ(match.NameAt(58), RedPickBase + 2);
    EXPECT_EQ(match.SideToMove(), GreenSide);
    EXPECT_EQ(match.Move(), CMoveState{}) << "the turn's end clears the move";
}

TEST(MatchRules, AKeyMovesOneStepAndTakesWithIt)
{
    CMatch match = BoardWith({{RedSide, KeyIndex, 40}, {GreenSide, 0, 49}});
    ASSERT_TRUE(match.Select(KeyIndex));
    // With a single move the key's first step is also its last, so it may take at once.
    EXPECT_EQ(match.Move().movesLeft, 1);
    CStepOutcome outcome;
    ASSERT_EQ(match.Step(NextRow, &outcome), StepAllowed);
    EXPECT_EQ(outcome.taken, 0);
    EXPECT_EQ(match.SideToMove(), GreenSide);
}

TEST(MatchRules, SelectionFixesTheMovesFromTheTopFaceUntilTheFirstStep)
{
    CMatch match = CMatch::Starting(RedSide);
    const std::pair<int, int32_t> cases[] = {{3, 6}, {1, 1}, {KeyIndex, 1}, {0, 5}, {8, 5}};
    for (const auto& [index, moves] : cases)
    {
        // Each pass selects another piece without a step between, so a new selection replaces the
        // old one and its count.
        ASSERT_TRUE(match.Select(index));
        EXPECT_EQ(match.Move().selected, index);
        EXPECT_EQ(match.Move().movesLeft, moves) << index;
    }
    // After a roll the die counts its new top face.
    match = LoneRedDie(40);
    ASSERT_EQ(match.Step(NextRow), StepAllowed);
    EXPECT_FALSE(match.Select(3)) << "the selection is fixed once the move has begun";
    ASSERT_TRUE(match.Undo());
    ASSERT_TRUE(match.Select(3)) << "free again with no step left";
    // Taking the step back also rolled the faces back, so the count is the full six again, not the
    // five left after the step.
    EXPECT_EQ(match.Move().movesLeft, 6);
}

TEST(MatchRules, TakingBackStepsRestoresTheMoveAndTheBoard)
{
    CMatch match = LoneRedDie(20);
    const CMatch selected = match;
    ASSERT_EQ(StepAll(match, {NextRow, NextRow, NextColumn}), 3);
    CStepOutcome outcome;
    ASSERT_TRUE(match.Undo(&outcome));
    // The outcome of an undo describes the roll back: the last step went from 38 to 39, so this
    // one runs from 39 to 38 in the opposite direction.
    EXPECT_EQ(outcome.dir, PrevColumn);
    EXPECT_EQ(outcome.from, 39);
    EXPECT_EQ(outcome.to, 38);
    // The step taken back had opened the second segment, so the segment count drops with it.
    EXPECT_EQ(CountsOf(match), (Counts{4, 2, 1, true}));
    ASSERT_TRUE(match.Undo());
    EXPECT_EQ(CountsOf(match), (Counts{5, 1, 1, true})) << "a straight step keeps the segment";
    ASSERT_TRUE(match.Undo());
    EXPECT_EQ(match, selected) << "faces, squares and counts as after the selection";
    EXPECT_EQ(match.Hash(), selected.Hash());
    EXPECT_FALSE(match.Undo()) << "nothing left to take back";
}

TEST(MatchRules, GreenStepsInItsOwnViewAreReversed)
{
    CMatch match = BoardWith({{GreenSide, 3, 40}}, GreenSide);
    ASSERT_TRUE(match.Select(3));
    // Green's Up (NextRow in its own view) is red's PrevRow, its Left red's PrevColumn.
    ASSERT_EQ(match.Step(ToRedView(GreenSide, NextRow)), StepAllowed);
    // Green's forward step lowers the square number: 40 - 9 = 31.
    EXPECT_EQ(match.NameAt(31), GreenPickBase + 3);
    EXPECT_EQ(ToRedView(GreenSide, NextColumn), PrevColumn);
    EXPECT_EQ(ToRedView(RedSide, NextColumn), NextColumn);
}

TEST(MatchRules, VictoryGoesOnlyToATakenKeyOrAKeyOnTheOtherKeysStart)
{
    struct Case
    {
        const char* what;
        CMatch match;
        int index;
        StepDir dir;
        int winner;
    };
    // Die 1 and the keys have one move each, so the single step ends the move. The green key
    // stands on 71 unless listed, so 67 is free for red to enter.
    Case cases[] = {
        {"red key onto 67", BoardWith({{RedSide, KeyIndex, 58}}), KeyIndex, NextRow, RedSide},
        {"red die onto 67", BoardWith({{RedSide, 1, 58}}), 1, NextRow, NoWinner},
        {"red die takes the green key",
         BoardWith({{RedSide, 1, 40}, {GreenSide, KeyIndex, 49}}), 1, NextRow, RedSide},
        {"green key onto 4", BoardWith({{GreenSide, KeyIndex, 13}}, GreenSide), KeyIndex, PrevRow,
         GreenSide},
    };
    for (Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(c.match.Select(c.index));
        // Read before the step, because a step that ends the turn without a win passes it to the
        // other side.
        const int mover = c.match.SideToMove();
        CStepOutcome outcome;
        ASSERT_EQ(c.match.Step(c.dir, &outcome), StepAllowed);
        EXPECT_EQ(c.match.Winner(), c.winner);
        EXPECT_EQ(outcome.won, c.winner != NoWinner);
        // A win leaves the turn with the winner. Sides are 0 and 1, so `1 - mover` is the other
        // one.
        EXPECT_EQ(c.match.SideToMove(), c.winner != NoWinner ? mover : 1 - mover);
        EXPECT_EQ(c.match.Soundness(), "");
        if (c.winner != NoWinner)
        {
            // After a win nothing moves.
            const CMatch won = c.match;
            EXPECT_FALSE(c.match.Select(0));
            EXPECT_EQ(c.match.Step(NextRow), RefusedMatchOver);
            EXPECT_FALSE(c.match.Undo());
            EXPECT_EQ(c.match, won);
        }
    }
}
