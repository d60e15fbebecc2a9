// SPDX-License-Identifier: GPL-3.0-or-later
// The hint marks as drawn by the real GL: a translucent square of the plain
// colour where a move ends on an empty square, of the capture colour on top
// of a piece a move would take, nothing elsewhere or with "Show moves" off.
#include "ai/computer_player.h"
#include "common/board_geometry.h"
#include "common/frame_timer.h"
#include "common/match_state.h"
#include "common/settings.h"
#include "render/move_marks.h"
#include "support/ai_positions.h"
#include "support/match_steps.h"
#include "support/picture.h"
#include "support/scene_fixture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <thread>

namespace
{
class MoveMarks : public SceneTest
{
  protected:
    void TearDown() override
    {
        settings = CSettings();
        SceneTest::TearDown();
    }

    // The pixel where the centre of a square shows at height y.
    static const uint8_t* PixelAt(const Picture& picture, SquareIndex square, float y)
    {
        const Vec3 centre = SquareCentre(square);
        int wx = 0;
        int wy = 0;
        Project(centre.x, y, centre.z, &wx, &wy);
        return picture.At(wx, wy);
    }

    static double DistanceToColour(const uint8_t* pixel, MoveEnd end)
    {
        const MarkColour colour = MoveMarkColour(end);
        const GLfloat* rgba = colour.rgba;
        double sum = 0.0;
        for (int i = 0; i < 3; ++i)
        {
            const double d = pixel[i] - 255.0 * rgba[i];
            sum += d * d;
        }
        return std::sqrt(sum);
    }

    // The frame with the marks and without them.
    void RenderBoth(Picture* on, Picture* off)
    {
        settings.showMoves = true;
        *on = RenderPicture("");
        settings.showMoves = false;
        *off = RenderPicture("");
    }
};

constexpr float BoardTop = 2.54f;
constexpr float PieceTop = 8.04f;
} // namespace

TEST_F(MoveMarks, PlainEndsAreMarkedOnTheBoardAndOnlyThere)
{
    ASSERT_EQ(SelectPiece(3), StepAllowed); // six steps from square 3
    Picture on;
    Picture off;
    RenderBoth(&on, &off);
    // Square 57, six rows on, is an end; square 21, two rows on, is not.
    EXPECT_LT(DistanceToColour(PixelAt(on, 57, BoardTop), MoveEnd::Plain),
              DistanceToColour(PixelAt(off, 57, BoardTop), MoveEnd::Plain) - 40.0);
    const uint8_t* unmarkedOn = PixelAt(on, 21, BoardTop);
    const uint8_t* unmarkedOff = PixelAt(off, 21, BoardTop);
    EXPECT_TRUE(std::equal(unmarkedOn, unmarkedOn + 3, unmarkedOff));
}

TEST_F(MoveMarks, ACaptureIsMarkedOnTopOfThePieceInItsOwnColour)
{
    ReplaceMatch(
        [](CMatch& match)
        {
            CPieceState green = match.Piece(GreenSide, 0);
            green.square = 57;
            match.SetPiece(GreenSide, 0, green);
        });
    ASSERT_EQ(SelectPiece(3), StepAllowed);
    Picture on;
    Picture off;
    RenderBoth(&on, &off);
    WritePng("picture-move-marks.png", on);
    const uint8_t* marked = PixelAt(on, 57, PieceTop);
    EXPECT_LT(DistanceToColour(marked, MoveEnd::Capture),
              DistanceToColour(PixelAt(off, 57, PieceTop), MoveEnd::Capture) - 40.0);
    EXPECT_LT(DistanceToColour(marked, MoveEnd::Capture), DistanceToColour(marked, MoveEnd::Plain));
}

namespace
{
// Red to move against the computer: green's die showing 1 stands before
// red's key, green's die showing 2 two squares from red's die showing 1;
// red's die showing 3 is out of reach.
CMatch ThreatenedPosition()
{
    return ParsePosition({"....G....", ".........", ".........", "....a....", "....R....",
                          ".........", "..3.1.b..", "........."},
                         RedSide);
}

double DistanceToThreat(const uint8_t* pixel, bool key, bool lit)
{
    const MarkColour colour = ThreatMarkColour(key, lit);
    const GLfloat* rgba = colour.rgba;
    double sum = 0.0;
    for (int i = 0; i < 3; ++i)
    {
        const double d = pixel[i] - 255.0 * rgba[i];
        sum += d * d;
    }
    return std::sqrt(sum);
}
} // namespace

TEST_F(MoveMarks, APersonsPiecesTheOtherSideCouldTakeNextAreFound)
{
    const CMatch match = ThreatenedPosition();
    const SquareIndex key = match.Piece(RedSide, KeyIndex).square;
    const SquareIndex threeDie = match.Piece(RedSide, 0).square;
    const SquareIndex oneDie = match.Piece(RedSide, 1).square;
    matchSession.Begin(match, Person, ComputerMedium, true, true);
    const CThreats threats = ShownThreats(matchSession);
    EXPECT_TRUE(threats.any);
    EXPECT_TRUE(threats.keyOpen);
    int marked = 0;
    for (SquareIndex square = 0; square < BoardSquares; ++square)
    {
        marked += threats.squares[square] ? 1 : 0;
    }
    EXPECT_EQ(marked, 2);
    EXPECT_TRUE(threats.squares[key]);
    EXPECT_TRUE(threats.squares[oneDie]);
    EXPECT_FALSE(threats.squares[threeDie]);

    // None with the setting off, on the computer's turn, or after a win.
    settings.showThreats = false;
    EXPECT_FALSE(ShownThreats(matchSession).any);
    settings.showThreats = true;
    CMatch greenToMove = match;
    greenToMove.SetSideToMove(GreenSide);
    matchSession.Begin(greenToMove, Person, ComputerMedium, true, true);
    EXPECT_FALSE(ShownThreats(matchSession).any);
    CMatch won = match;
    won.SetWinner(GreenSide);
    matchSession.Begin(won, Person, ComputerMedium, true, true);
    EXPECT_FALSE(ShownThreats(matchSession).any);
    // From the start nothing is open.
    matchSession.Begin(CMatch::Starting(RedSide), Person, ComputerMedium, true, true);
    EXPECT_FALSE(ShownThreats(matchSession).any);
}

TEST_F(MoveMarks, ThreatenedPiecesAreMarkedOnTopAndTheOpenKeyFlashes)
{
    const CMatch match = ThreatenedPosition();
    const SquareIndex key = match.Piece(RedSide, KeyIndex).square;
    const SquareIndex oneDie = match.Piece(RedSide, 1).square;
    const SquareIndex threeDie = match.Piece(RedSide, 0).square;
    matchSession.Begin(match, Person, ComputerMedium, true, true);
    frameTimer.now = 0; // the key's mark lit
    const Picture lit = RenderPicture("picture-threats.png");
    frameTimer.now = ThreatFlashMilliseconds; // dim
    const Picture dim = RenderPicture("");
    settings.showThreats = false;
    const Picture off = RenderPicture("");
    EXPECT_LT(DistanceToThreat(PixelAt(lit, oneDie, PieceTop), false, true),
              DistanceToThreat(PixelAt(off, oneDie, PieceTop), false, true) - 40.0);
    EXPECT_LT(DistanceToThreat(PixelAt(lit, key, PieceTop), true, true),
              DistanceToThreat(PixelAt(dim, key, PieceTop), true, true) - 20.0);
    // The die out of reach is left as it is.
    const uint8_t* unmarkedOn = PixelAt(lit, threeDie, PieceTop);
    const uint8_t* unmarkedOff = PixelAt(off, threeDie, PieceTop);
    EXPECT_TRUE(std::equal(unmarkedOn, unmarkedOn + 3, unmarkedOff));
}

TEST_F(MoveMarks, ASuggestionMarksItsPieceAndWhereItWouldEnd)
{
    const CMatch match = CMatch::Starting(RedSide);
    matchSession.Begin(match, Person, ComputerMedium, true, true);
    screen.mode = Playing;
    SetComputerLimits(Strength::Medium, {2, 3000, 0.0, 1});
    ASSERT_EQ(RequestSuggestion(), SuggestionAnswer::Started);
    for (int i = 0; i < 5000 && SuggestionPending(); ++i)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        ServiceComputerPlayers(0.0f);
    }
    CMove move;
    ASSERT_TRUE(SuggestionShown(&move));
    const Picture shown = RenderPicture("picture-suggestion.png");
    StopComputerPlayers(); // drops the suggestion
    SetComputerLimits(Strength::Medium, PlayLimits(Strength::Medium));
    ASSERT_FALSE(SuggestionShown(nullptr));
    const Picture plain = RenderPicture("");
    const auto distance = [](const uint8_t* pixel)
    {
        const MarkColour colour = SuggestionMarkColour();
        double sum = 0.0;
        for (int i = 0; i < 3; ++i)
        {
            const double d = pixel[i] - 255.0 * colour.rgba[i];
            sum += d * d;
        }
        return std::sqrt(sum);
    };
    EXPECT_LT(distance(PixelAt(shown, move.from, PieceTop)),
              distance(PixelAt(plain, move.from, PieceTop)) - 40.0);
    const float endY = match.NameAt(move.to) != EmptySquare ? PieceTop : BoardTop;
    EXPECT_LT(distance(PixelAt(shown, move.to, endY)),
              distance(PixelAt(plain, move.to, endY)) - 40.0);
    EXPECT_EQ(matchSession.Match(), match);
}
