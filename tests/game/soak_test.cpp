// SPDX-License-Identifier: GPL-3.0-or-later
// Random matches played only through Select, Step, UndoStep and the end of
// each roll, checking after every accepted step that the board and the
// pieces agree and that the winner is the one the victory rules give.
#include "game/game.h"
#include "match_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <random>
#include <vector>

namespace
{
struct PieceState
{
    SquareIndex square;
    StepDir rollDir;
    bool selected, captured;
    int32_t top, posZ, negX;
    float x, z;
    bool operator==(const PieceState&) const = default;
};

struct PlayerState
{
    int selectedIndex; // -1 for none
    int32_t movesLeft, stepCount, segmentCount;
    bool moving;
    std::array<StepDir, MaxMoveSteps> history;
    std::array<PieceState, PiecesPerSide> pieces;
    bool operator==(const PlayerState&) const = default;
};

struct MatchState
{
    std::array<PickName, BoardSquares> board;
    int32_t currentPlayer, winner;
    bool boardTurning;
    std::array<PlayerState, 2> players;
    bool operator==(const MatchState&) const = default;
};

MatchState Capture()
{
    MatchState s{};
    std::copy(std::begin(game.board), std::end(game.board), s.board.begin());
    s.currentPlayer = game.currentPlayer;
    s.winner = game.winner;
    s.boardTurning = game.boardTurning;
    for (int side = RedSide; side <= GreenSide; ++side)
    {
        const CPlayer& p = players[side];
        PlayerState& ps = s.players[side];
        ps.selectedIndex = p.selected == nullptr ? -1 : static_cast<int>(p.selected - p.pieces);
        ps.movesLeft = p.movesLeft;
        ps.stepCount = p.stepCount;
        ps.segmentCount = p.segmentCount;
        ps.moving = p.moving;
        std::copy(std::begin(p.history), std::end(p.history), ps.history.begin());
        for (int i = 0; i < PiecesPerSide; ++i)
        {
            const CPiece& c = p.pieces[i];
            ps.pieces[i] = {c.square,     c.rollDir,    c.selected, c.captured, c.TopFace(),
                            c.PosZFace(), c.NegXFace(), c.x,        c.z};
        }
    }
    return s;
}

// Each piece not taken has its name on exactly one square: where it stands,
// or where its roll is taking it. Taken pieces are off the board, and no
// square holds a name that is not a piece's.
void ExpectBoardAgreesWithPieces()
{
    // How often each piece's name stands on the board.
    int seen[2][PiecesPerSide] = {};
    for (SquareIndex square = 0; square < BoardSquares; ++square)
    {
        const PickName name = game.board[square];
        if (name == EmptySquare)
        {
            continue;
        }
        const int side = name < GreenPickBase ? RedSide : GreenSide;
        const CPiece* const piece = players[side].FindPiece(name);
        ASSERT_NE(piece, nullptr) << "square " << square << " holds " << name;
        ASSERT_FALSE(piece->captured) << name;
        ASSERT_EQ(square, piece->square + SquareOffset(piece->rollDir)) << name;
        ++seen[side][piece - players[side].pieces];
    }
    for (int side = RedSide; side <= GreenSide; ++side)
    {
        for (int i = 0; i < PiecesPerSide; ++i)
        {
            ASSERT_EQ(seen[side][i], players[side].pieces[i].captured ? 0 : 1)
                << players[side].pieces[i].pickName;
        }
    }
}

bool HasWinningPosition(int side)
{
    const int other = 1 - side;
    const PickName ownKey = side == RedSide ? RedKeyName : GreenKeyName;
    const SquareIndex otherStart = side == RedSide ? GreenKeyStart : RedKeyStart;
    return players[other].pieces[KeyIndex].captured || game.board[otherStart] == ownKey;
}

// The winner is the side whose winning position stands, and nobody while
// there is none; at most one side can stand so.
void ExpectWinnerFromTheVictoryRules()
{
    const bool red = HasWinningPosition(RedSide);
    const bool green = HasWinningPosition(GreenSide);
    ASSERT_FALSE(red && green);
    ASSERT_EQ(game.winner, red ? RedSide : green ? GreenSide : NoWinner);
}

// The move state the history implies: one segment per change of direction.
void ExpectMoveStateFromHistory(const CPlayer& p, int32_t movesAtSelection)
{
    ASSERT_EQ(p.stepCount + p.movesLeft, movesAtSelection);
    ASSERT_EQ(p.moving, p.stepCount > 0);
    int segments = 0;
    for (int k = 0; k < p.stepCount; ++k)
    {
        if (k == 0 || p.history[k] != p.history[k - 1])
        {
            ++segments;
        }
        if (k > 0)
        {
            ASSERT_NE(p.history[k], OppositeDir(p.history[k - 1]));
        }
    }
    ASSERT_EQ(p.segmentCount, segments);
    ASSERT_LE(segments, 2);
}

class RandomMatch
{
  public:
    explicit RandomMatch(uint32_t seed) : random(seed) { NewMatch(Pick(2)); }

    // Plays until a side wins or `actions` have been tried; true on a win.
    bool Play(int actions)
    {
        for (int i = 0; i < actions && game.winner == NoWinner; ++i)
        {
            Act();
            if (::testing::Test::HasFatalFailure())
            {
                return false;
            }
        }
        return game.winner != NoWinner;
    }

  private:
    std::mt19937 random;
    int32_t movesAtSelection = 0;
    bool stuck = false; // the selected piece found no way on

    int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); }

    void Act()
    {
        CPlayer& mover = players[game.currentPlayer];
        const int roll = Pick(100);
        // A piece that has run into a dead end backs out and gives way to another.
        if (mover.selected == nullptr || roll < 5 || (stuck && !mover.moving))
        {
            stuck = false;
            SelectSomething(mover);
        }
        else if (roll < 8 || stuck)
        {
            TakeBack(mover);
        }
        else
        {
            TryStep(mover);
        }
    }

    void SelectSomething(CPlayer& mover)
    {
        const MatchState before = Capture();
        // Mostly a piece of the side, sometimes one of the other side.
        const int side = Pick(6) == 0 ? 1 - game.currentPlayer : game.currentPlayer;
        const CPiece& target = players[side].pieces[Pick(PiecesPerSide)];
        mover.Select(target.pickName);
        if (before.players[game.currentPlayer].moving)
        {
            ASSERT_EQ(Capture(), before) << "the selection is fixed during a move";
            return;
        }
        const bool takes = side == game.currentPlayer && !target.captured;
        if (takes)
        {
            ASSERT_EQ(mover.selected, &target);
        }
        if (mover.selected != nullptr)
        {
            movesAtSelection = mover.movesLeft;
            ASSERT_GE(movesAtSelection, 1);
            ASSERT_LE(movesAtSelection, MaxMoveSteps);
        }
    }

    void TakeBack(CPlayer& mover)
    {
        const MatchState before = Capture();
        CPiece* const piece = mover.selected;
        game.UndoStep(Pick(2) == 0);
        if (Capture() == before)
        {
            ASSERT_EQ(before.players[game.currentPlayer].stepCount, 0);
            return;
        }
        ASSERT_EQ(mover.stepCount, before.players[game.currentPlayer].stepCount - 1);
        ASSERT_NO_FATAL_FAILURE(ExpectBoardAgreesWithPieces());
        ASSERT_NO_FATAL_FAILURE(ExpectMoveStateFromHistory(mover, movesAtSelection));
        FinishRoll(*piece);
    }

    // The four directions in the mover's own view, in a random order; Up
    // (away from the mover's home row) tends to come first, so that random
    // matches mostly end in a win within the action limit.
    std::array<StepDir, 4> DirectionOrder()
    {
        std::array<StepDir, 4> order = {NextRow, PrevRow, NextColumn, PrevColumn};
        std::shuffle(order.begin(), order.end(), random);
        if (Pick(2) == 0)
        {
            std::iter_swap(order.begin(), std::find(order.begin(), order.end(), NextRow));
        }
        return order;
    }

    // Tries the directions until one is accepted; every refusal must leave
    // the match as it was.
    void TryStep(CPlayer& mover)
    {
        const MatchState before = Capture();
        const int side = game.currentPlayer;
        CPiece* const piece = mover.selected;
        const bool lastStep = mover.movesLeft == 1;
        bool accepted = false;
        for (StepDir dir : DirectionOrder())
        {
            accepted = game.Step(dir);
            if (accepted)
            {
                break;
            }
            ASSERT_EQ(Capture(), before) << "a refused step changes nothing";
        }
        if (!accepted)
        {
            stuck = true;
            return;
        }
        const SquareIndex target = piece->square + SquareOffset(piece->rollDir);
        const PickName held = before.board[target];
        ASSERT_TRUE(held == EmptySquare || (lastStep && (held & 0x10) != (piece->pickName & 0x10)))
            << "only the last step may end on a piece, and only on an opposing one";
        ASSERT_NO_FATAL_FAILURE(ExpectBoardAgreesWithPieces());
        ASSERT_NO_FATAL_FAILURE(ExpectWinnerFromTheVictoryRules());
        if (lastStep)
        {
            ASSERT_EQ(mover.selected, nullptr);
            ASSERT_FALSE(piece->selected);
            ASSERT_EQ(game.currentPlayer, game.winner == NoWinner ? 1 - side : side);
        }
        else
        {
            ASSERT_NO_FATAL_FAILURE(ExpectMoveStateFromHistory(mover, movesAtSelection));
            // While it rolls, the piece takes neither a step nor an undo.
            const MatchState rolling = Capture();
            game.Step(1 + Pick(4));
            game.UndoStep(false);
            ASSERT_EQ(Capture(), rolling);
        }
        FinishRoll(*piece);
        ASSERT_NO_FATAL_FAILURE(ExpectBoardAgreesWithPieces());
        game.boardTurning = false;
    }
};
} // namespace

TEST(RulesSoak, RandomMatchesKeepBoardAndPiecesInAgreement)
{
    constexpr int Matches = 2000;
    constexpr int ActionsPerMatch = 1500;
    int won = 0;
    int wonOnTheKeySquare = 0;
    for (uint32_t seed = 1; seed <= Matches; ++seed)
    {
        SCOPED_TRACE(seed);
        RandomMatch match(seed);
        if (match.Play(ActionsPerMatch))
        {
            ++won;
            wonOnTheKeySquare +=
                game.board[RedKeyStart] == GreenKeyName || game.board[GreenKeyStart] == RedKeyName;
        }
        ASSERT_FALSE(::testing::Test::HasFatalFailure());
        ASSERT_NO_FATAL_FAILURE(ExpectWinnerFromTheVictoryRules());
    }
    // Random play mostly ends in a win, of both kinds; the rest stop at the
    // action limit.
    EXPECT_GT(won, Matches * 3 / 4);
    EXPECT_GT(wonOnTheKeySquare, Matches / 20);
}
