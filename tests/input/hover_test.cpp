// SPDX-License-Identifier: GPL-3.0-or-later
// Looking without selecting: the pointer resting on a piece of the side to
// move shows that piece's move marks faintly through the real GL and changes
// nothing in the match; a click selects it, its marks then show in full and
// the status line names it.
#include "common/board_geometry.h"
#include "common/match_state.h"
#include "common/settings.h"
#include "input/key_dispatch.h"
#include "render/move_marks.h"
#include "support/match_steps.h"
#include "support/picture.h"
#include "support/scene_fixture.h"
#include "ui/hud_lines.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace
{
constexpr float BoardTop = 2.54f;
constexpr SquareIndex SixRowsOn = 57; // where die 4 (on square 3, showing 6) can end

class Hover : public SceneTest
{
  protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        settings.showMoves = true;
    }
    void TearDown() override
    {
        settings = CSettings();
        SceneTest::TearDown();
    }

    static void PointAt(int side, int index, int* x, int* y)
    {
        const Vec3 centre = SquareCentre(matchSession.Match().Piece(side, index).square);
        Project(centre.x, centre.y, centre.z, x, y);
    }

    static void MoveOver(int side, int index)
    {
        int x = 0;
        int y = 0;
        PointAt(side, index, &x, &y);
        OnMouseMove(x, y);
        LookUnderPointer(); // the frame loop's pass
    }

    // How far the pixel at a square's centre on the board is from the plain
    // mark's colour.
    static double PlainDistance(const Picture& picture, SquareIndex square)
    {
        const Vec3 centre = SquareCentre(square);
        int wx = 0;
        int wy = 0;
        Project(centre.x, BoardTop, centre.z, &wx, &wy);
        const uint8_t* pixel = picture.At(wx, wy);
        const MarkColour colour = MoveMarkColour(MoveEnd::Plain);
        const GLfloat* rgba = colour.rgba;
        double sum = 0.0;
        for (int i = 0; i < 3; ++i)
        {
            const double d = pixel[i] - 255.0 * rgba[i];
            sum += d * d;
        }
        return std::sqrt(sum);
    }
};
} // namespace

TEST_F(Hover, LookingShowsTheMarksFaintlyAndSelectsNothing)
{
    const Picture before = RenderPicture("");
    const CMatch match = matchSession.Match();
    MoveOver(RedSide, 3);
    EXPECT_EQ(hoveredPiece.side, RedSide);
    EXPECT_EQ(hoveredPiece.index, 3);
    EXPECT_TRUE(matchSession.Match() == match) << "looking selects nothing";
    EXPECT_EQ(HudStatusLines(), std::vector<std::string>{"Click a die to select it"});
    const Picture looked = RenderPicture("picture-hover-marks.png");

    int x = 0;
    int y = 0;
    PointAt(RedSide, 3, &x, &y);
    OnLeftClick(x, y);
    ASSERT_EQ(matchSession.Match().Move().selected, 3);
    EXPECT_EQ(HudStatusLines(), std::vector<std::string>{"Die 4 selected - 6 moves left"});
    const Picture chosen = RenderPicture("");

    // Faint: nearer the mark's colour than the bare board, but not as near
    // as the selected piece's mark.
    const double bare = PlainDistance(before, SixRowsOn);
    const double faint = PlainDistance(looked, SixRowsOn);
    const double full = PlainDistance(chosen, SixRowsOn);
    EXPECT_LT(faint, bare - 10.0);
    EXPECT_LT(full, faint - 10.0);
    // A square no move of die 4 ends on stays as it was.
    const Vec3 centre = SquareCentre(21);
    int wx = 0;
    int wy = 0;
    Project(centre.x, BoardTop, centre.z, &wx, &wy);
    const uint8_t* a = before.At(wx, wy);
    const uint8_t* b = looked.At(wx, wy);
    EXPECT_TRUE(std::equal(a, a + 3, b));
}

// The selection stays in full while the pointer looks at another piece,
// whose marks show faintly beside it; the status line keeps the selected one.
TEST_F(Hover, TheSelectionStaysWhileAnotherPieceIsLookedAt)
{
    ASSERT_EQ(SelectPiece(3), StepAllowed);
    const Picture selected = RenderPicture("");
    MoveOver(RedSide, KeyIndex);
    EXPECT_EQ(hoveredPiece.index, KeyIndex);
    EXPECT_EQ(matchSession.Match().Move().selected, 3);
    MoveEnd ends[BoardSquares];
    ASSERT_TRUE(HoverMoveEnds(CShownMatch{matchSession, matchAnimation}, ends));
    const Picture both = RenderPicture("");
    EXPECT_LT(PlainDistance(both, SixRowsOn), PlainDistance(selected, SixRowsOn) + 1.0);
    EXPECT_GT(CountDifferentPixels(selected, both), 0);
    EXPECT_EQ(HudStatusLines(), std::vector<std::string>{"Die 4 selected - 6 moves left"});
}

// Nothing to look at: the other side's piece, an empty place, mouse look,
// or a step already made (the move is then the selected piece's).
TEST_F(Hover, OnlyAPieceThatCouldBeSelectedIsLookedAt)
{
    MoveEnd ends[BoardSquares];
    const CShownMatch shown{matchSession, matchAnimation};
    MoveOver(GreenSide, 3);
    EXPECT_FALSE(HoverMoveEnds(shown, ends)) << "the other side's piece";
    MoveOver(RedSide, 3);
    ASSERT_EQ(hoveredPiece.index, 3);
    // Movements wait for the pass's one look.
    OnMouseMove(5, 5);
    OnMouseMove(6, 5);
    EXPECT_EQ(hoveredPiece.index, 3) << "not looked at yet";
    LookUnderPointer();
    EXPECT_EQ(hoveredPiece.index, -1) << "nothing under the pointer";

    screen.cursorFree = false;
    MoveOver(RedSide, 3);
    EXPECT_EQ(hoveredPiece.index, -1) << "mouse look";
    screen.cursorFree = true;

    ASSERT_EQ(SelectPiece(3), StepAllowed);
    ASSERT_EQ(StepPiece(NextRow), StepAllowed);
    MoveOver(RedSide, 0);
    EXPECT_FALSE(HoverMoveEnds(shown, ends)) << "a step made";
}
