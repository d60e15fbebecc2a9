// SPDX-License-Identifier: GPL-3.0-or-later
// A move made with the keyboard alone: Tab and Shift+Tab walk a focus ring
// over the pieces that can move, in the order their player reads the board,
// Enter or Space selects the focused one, and the arrows roll it.
#include "input/piece_focus.h"

#include "common/board_geometry.h"
#include "common/settings.h"
#include "input/screens_fixture.h"
#include "render/move_marks.h"
#include "support/picture.h"
#include "support/scene_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace
{
class PieceFocus : public Screens
{
  protected:
    static std::vector<int> Order(const CMatch& match)
    {
        int order[PiecesPerSide];
        const int count = FocusOrder(match, order);
        return std::vector<int>(order, order + count);
    }
};
} // namespace

// From the start every piece can move (a piece's index is the column it
// starts on); each player reads the home row from the left: red from the
// high columns (its left), green from the low ones.
// A piece that cannot move is left out.
TEST_F(PieceFocus, TheOrderIsThePlayersReadingOrderOfThePiecesThatCanMove)
{
    EXPECT_EQ(Order(CMatch::Starting(RedSide)),
              (std::vector<int>{8, 7, 6, 5, KeyIndex, 3, 2, 1, 0}));
    EXPECT_EQ(Order(CMatch::Starting(GreenSide)),
              (std::vector<int>{0, 1, 2, 3, KeyIndex, 5, 6, 7, 8}));
    CMatch won = CMatch::Starting(RedSide);
    won.SetWinner(GreenSide);
    EXPECT_TRUE(Order(won).empty());
}

TEST_F(PieceFocus, TabWalksTheRingAndEnterSelectsThenTheArrowsRoll)
{
    settings.network.networkGame = false;
    StartGame();
    ASSERT_EQ(screen->mode, Playing);
    const std::vector<int> order = Order(matchSession->Match());
    ASSERT_EQ(order.size(), 9u);

    Press(Key::Enter);
    EXPECT_EQ(feedback.notice, FocusHelpText) << "nothing focused yet";
    EXPECT_EQ(matchSession->Match().Move().selected, -1);

    // Forward through every piece and round again; backward from there.
    for (size_t i = 0; i <= order.size(); ++i)
    {
        Press(Key::Tab);
        EXPECT_EQ(focusedPiece.side, RedSide);
        EXPECT_EQ(focusedPiece.index, order[i % order.size()]) << "press " << i;
        EXPECT_EQ(hoveredPiece.index, focusedPiece.index) << "its moves show faintly";
    }
    MoveFocus(-1);
    EXPECT_EQ(focusedPiece.index, order.back());
    MoveFocus(1);
    EXPECT_EQ(focusedPiece.index, order.front());
    EXPECT_EQ(matchSession->Match().Move().selected, -1) << "focusing selects nothing";

    // Die 4 (index 3, showing 6, a free column ahead of it), by Space.
    while (focusedPiece.index != 3)
    {
        Press(Key::Tab);
    }
    Press(Key::Space);
    ASSERT_EQ(matchSession->Match().Move().selected, 3);
    const int steps = matchSession->Match().Move().movesLeft;
    Press(Key::Up);
    ASSERT_TRUE(FinishRolls());
    EXPECT_EQ(matchSession->Match().Move().stepCount, 1);
    // Begun, the move is that die's: Tab says so and keeps the ring.
    Press(Key::Tab);
    EXPECT_EQ(feedback.notice, FocusMoveBegunText);
    EXPECT_EQ(focusedPiece.index, 3);
    for (int i = 1; i < steps; ++i)
    {
        Press(Key::Up);
        ASSERT_TRUE(FinishRolls());
    }
    EXPECT_EQ(matchSession->Match().SideToMove(), GreenSide) << "the move was made by keys";
    CloseGame();
}

namespace
{
class FocusRingPicture : public SceneTest
{
};
} // namespace

// The ring lies round the focused piece's top, white, and nowhere else;
// it shows with "Show moves" off too.
TEST_F(FocusRingPicture, TheRingIsDrawnRoundTheFocusedPieceOnly)
{
    constexpr float PieceTop = 8.04f;
    const float h = SquareSize / 2.0f - 0.45f;
    const float onRing = (FocusRingInner + FocusRingOuter) / 2.0f * h;
    const auto pixel = [&](const Picture& picture, int index)
    {
        const Vec3 centre = SquareCentre(matchSession->Match().Piece(RedSide, index).square);
        int x = 0;
        int y = 0;
        Project(centre.x - onRing, PieceTop, centre.z, &x, &y);
        return picture.At(x, y);
    };
    settings.graphics.showMoves = false;
    const Picture without = RenderPicture("");
    focusedPiece = CFocusedPiece{RedSide, 2};
    const Picture with = RenderPicture("picture-focus-ring.png");
    const uint8_t* ring = pixel(with, 2);
    EXPECT_GT(std::min({ring[0], ring[1], ring[2]}), 200) << "white";
    EXPECT_FALSE(std::equal(ring, ring + 3, pixel(without, 2)));
    for (const int other : {1, 3, KeyIndex})
    {
        const uint8_t* p = pixel(with, other);
        EXPECT_TRUE(std::equal(p, p + 3, pixel(without, other))) << "piece " << other;
    }
    // Not on the other side's turn.
    focusedPiece = CFocusedPiece{GreenSide, 2};
    EXPECT_EQ(CountDifferentPixels(RenderPicture(""), without), 0);
    focusedPiece = CFocusedPiece();
}
