// SPDX-License-Identifier: GPL-3.0-or-later
// The move marks differ in shape as well as colour, as the real GL draws
// them: a ring for a plain move, a cross-hatched square for a capture, a
// star where the move wins; and the colour-blind palette draws the same
// shapes in blue, orange and yellow.
#include "common/board_geometry.h"
#include "common/settings.h"
#include "render/move_marks.h"
#include "support/ai_positions.h"
#include "support/match_steps.h"
#include "support/picture.h"
#include "support/scene_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace
{
constexpr float BoardTop = 2.54f;
constexpr float PieceTop = 8.04f;

// Red's die showing 1 in the middle: up is green's key (a win), left a
// green die (a capture), right and down empty squares (plain moves).
CMatch ThreeKindsPosition()
{
    return ParsePosition({".........", ".........", ".........", "....G....", "...a1....",
                          ".........", ".........", "....R...."},
                         RedSide);
}

// A point of a square's mark: (u, v) in units of the mark's half size, as
// the marks are drawn (render/move_marks.h), and whether the shape covers it.
struct ShapePoint
{
    float u;
    float v;
    bool covered;
};

struct ShapeCase
{
    MoveEnd end;
    const char* what;
    std::vector<ShapePoint> points;
};

// The star's first point lies towards -u; its inner corners at 36 degrees
// from the points, StarInner out.
const ShapeCase Shapes[] = {
    {MoveEnd::Plain,
     "a ring, open in the middle",
     {{0.0f, 0.0f, false},
      {0.3f, 0.2f, false},
      {0.72f, 0.0f, true},
      {0.0f, -0.72f, true},
      {-0.51f, 0.51f, true},
      {0.9f, 0.9f, false}}},
    {MoveEnd::Capture,
     "a square frame, cross-hatched",
     {{0.0f, 0.0f, true},
      {0.93f, 0.93f, true},
      {-0.93f, 0.0f, true},
      {0.0f, 0.93f, true},
      {0.45f, 0.15f, true},  // on a band of one diagonal alone
      {0.45f, -0.15f, true}, // and of the other
      {0.3f, 0.0f, false},
      {0.0f, -0.3f, false}}},
    {MoveEnd::Win,
     "a five-pointed star",
     {{0.0f, 0.0f, true},
      {-0.75f, 0.0f, true},
      {-0.7f * 0.809f, 0.7f * 0.588f, false},
      {0.9f, 0.9f, false},
      {-0.9f, -0.9f, false}}},
};

class MoveMarkShapes : public SceneTest
{
  protected:
    void TearDown() override
    {
        settings = CSettings();
        SceneTest::TearDown();
    }

    // The window pixel of point (u, v) of `square`'s mark at height y.
    static const uint8_t* PixelAt(const Picture& picture, SquareIndex square, float y, float u,
                                  float v)
    {
        const Vec3 centre = SquareCentre(square);
        const float h = SquareSize / 2.0f - 0.45f;
        int wx = 0;
        int wy = 0;
        Project(centre.x + h * u, y, centre.z + h * v, &wx, &wy);
        return picture.At(wx, wy);
    }

    static int Difference(const uint8_t* a, const uint8_t* b)
    {
        int most = 0;
        for (int i = 0; i < 3; ++i)
        {
            most = std::max(most, std::abs(a[i] - b[i]));
        }
        return most;
    }
};
} // namespace

TEST_F(MoveMarkShapes, EachKindOfMoveHasItsOwnShape)
{
    const CMatch match = ThreeKindsPosition();
    ShowMatch(match);
    ASSERT_EQ(SelectPiece(0), StepAllowed);
    MoveEnd ends[BoardSquares];
    MoveEnds(matchSession->Match(), ends);
    settings.graphics.showMoves = true;
    const Picture on = RenderPicture("picture-mark-shapes.png");
    settings.graphics.showMoves = false;
    const Picture off = RenderPicture("");
    for (const ShapeCase& shape : Shapes)
    {
        SCOPED_TRACE(shape.what);
        int squares = 0;
        for (SquareIndex square = 0; square < BoardSquares; ++square)
        {
            if (ends[square] != shape.end)
            {
                continue;
            }
            ++squares;
            const float y = match.NameAt(square) != EmptySquare ? PieceTop : BoardTop;
            for (const ShapePoint& p : shape.points)
            {
                const int d =
                    Difference(PixelAt(on, square, y, p.u, p.v), PixelAt(off, square, y, p.u, p.v));
                if (p.covered)
                {
                    EXPECT_GT(d, 25) << "square " << square << " at " << p.u << "," << p.v;
                }
                else
                {
                    EXPECT_LE(d, 2) << "square " << square << " at " << p.u << "," << p.v;
                }
            }
        }
        EXPECT_EQ(squares, shape.end == MoveEnd::Plain ? 2 : 1);
    }
}

// The colour-blind palette keeps the shapes and takes blue for a plain
// move, orange for a capture and yellow for a win, each far from the others
// and from the ordinary palette's red.
TEST_F(MoveMarkShapes, TheColourBlindPaletteIsBlueOrangeAndYellow)
{
    settings.graphics.colourBlindPalette = true;
    const MarkColour plain = MoveMarkColour(MoveEnd::Plain);
    const MarkColour capture = MoveMarkColour(MoveEnd::Capture);
    const MarkColour win = MoveMarkColour(MoveEnd::Win);
    EXPECT_GT(plain.rgba[2], plain.rgba[0] + 0.5f) << "blue";
    EXPECT_GT(capture.rgba[0], capture.rgba[2] + 0.8f) << "orange";
    EXPECT_GT(capture.rgba[1], 0.35f) << "orange, not red";
    EXPECT_GT(win.rgba[1], 0.8f) << "yellow";
    EXPECT_GT(win.rgba[0], 0.8f) << "yellow";

    const CMatch match = ThreeKindsPosition();
    ShowMatch(match);
    ASSERT_EQ(SelectPiece(0), StepAllowed);
    const Picture shown = RenderPicture("picture-colour-blind-marks.png");
    const SquareIndex taken = match.Piece(GreenSide, 0).square;
    const uint8_t* hatch = PixelAt(shown, taken, PieceTop, 0.93f, 0.93f);
    EXPECT_GT(hatch[0], hatch[2] + 60) << "the capture's frame is orange";
    EXPECT_GT(hatch[1], hatch[2]) << "the capture's frame is orange";
}
