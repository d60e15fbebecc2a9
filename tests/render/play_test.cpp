// SPDX-License-Identifier: GPL-3.0-or-later
// The game as a person plays it, with the program's own art: Enter in the
// main menu starts a game, a click selects a die, an arrow key rolls it to
// the next square. Writes pictures of the way for a person to look at
// (picture-*.png in the working directory).
#include "app/match_start.h"
#include "common/board_geometry.h"
#include "common/frame_timer.h"
#include "common/match_state.h"
#include "common/settings.h"
#include "input/key_dispatch.h"
#include "input/picking.h"
#include "platform/keys.h"
#include "render/camera.h"
#include "render/frame.h"
#include "render/match_animation.h"
#include "render/piece_draw.h"
#include "render/placed_model.h"
#include "render/scene.h"
#include "support/match_steps.h"
#include "support/picture.h"
#include "support/scene_fixture.h"
#include "ui/feedback.h"
#include "ui/hud.h"
#include "ui/menu.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <vector>

namespace
{
class Play : public GLTest
{
  protected:
    void SetUp() override
    {
        GLTest::SetUp();
        if (!std::filesystem::exists(BoardModelFile))
        {
            GTEST_SKIP() << "the generated art is not beside the program";
        }
        camera = new CCamera({0, 0, 20}, {0, 0, 0}, {0, 1, 0});
        menu = &menuState;
        // The menu opens on what was played last: two people here.
        menuState.Select(menuState.FirstEntry());
        frameTimer.frameSeconds = 0.1f;
    }
    void TearDown() override
    {
        if (camera != nullptr)
        {
            CloseGame();
        }
        menu = nullptr;
        delete camera;
        camera = nullptr;
        GLTest::TearDown();
    }

    CMenu menuState{800, 600};
};

CPiecePose Pose(int side, int index)
{
    return PoseOf({*matchSession, *matchAnimation}, side, index);
}
} // namespace

TEST_F(Play, EnterClickAndArrowRollTheDieToTheNextSquare)
{
    OnKeyDown(Key::Enter, {});
    ASSERT_EQ(screen->mode, Playing);
    PlayPicture("picture-start.png");

    int x = 0;
    int y = 0;
    ProjectSquare(3, 0.0f, &x, &y); // red's die 3
    PickPiece(x, y);
    ASSERT_EQ(matchSession->Match().Move().selected, 3);
    EXPECT_EQ(matchSession->Match().Move().movesLeft, 6);

    OnKeyDown(Key::Up, {});
    EXPECT_TRUE(matchSession->Rolling());
    EXPECT_EQ(matchSession->Match().NameAt(12), RedPickBase + 3);
    int frames = 0;
    while (matchSession->Rolling() && frames < 100)
    {
        PlayPicture(frames == 3 ? "picture-rolling.png" : "");
        ++frames;
    }
    EXPECT_EQ(frames, 6); // 0.6 s at 0.1 s a frame
    EXPECT_EQ(matchSession->Match().Piece(RedSide, 3).square, 12);
    EXPECT_FLOAT_EQ(Pose(RedSide, 3).centre.x, -13.75f);
    // The face that looked toward -x comes up.
    EXPECT_EQ(matchSession->Match().Piece(RedSide, 3).faces.TopFace(), 3);
    PlayPicture("picture-rolled.png");
}

// A selected die with the squares its moves can end on marked.
TEST_F(Play, ASelectedDieShowsWhereItsMovesCanEnd)
{
    OnKeyDown(Key::Enter, {});
    ASSERT_EQ(screen->mode, Playing);
    ASSERT_EQ(SelectPiece(3), StepAllowed);
    settings.graphics.showMoves = false;
    const Picture plain = PlayPicture("");
    settings.graphics.showMoves = true;
    const Picture marked = PlayPicture("picture-marks.png");
    EXPECT_NE(plain.rgb, marked.rgb);
}

// The taken piece stays while the attacker rolls onto it, then sinks; the
// board turns for the other side only after the sink.
TEST_F(Play, ATakenPieceSinksAfterTheAttackerArrivesAndTheBoardTurnsAfter)
{
    OnKeyDown(Key::Enter, {});
    ASSERT_EQ(screen->mode, Playing);
    ReplaceMatch(
        [](CMatch& match)
        {
            CPieceState taken = match.Piece(GreenSide, 0);
            taken.square = 12; // in front of red's die 3
            match.SetPiece(GreenSide, 0, taken);
            match.Select(3);
            CMoveState move = match.Move();
            move.movesLeft = 1; // the one step that may take
            match.SetMove(move);
        });

    OnKeyDown(Key::Up, {});
    ASSERT_TRUE(matchSession->Match().Piece(GreenSide, 0).captured);
    ASSERT_EQ(matchSession->Match().SideToMove(), GreenSide);
    EXPECT_EQ(TakenCount(RedSide), 1);
    frameTimer.frameSeconds = 0.05f;
    PlayPicture("");
    EXPECT_EQ(matchAnimation->Sink(GreenSide, 0), 0.0f); // the attacker still rolls: it stands
    EXPECT_TRUE(matchAnimation->TakenPieceShows(GreenSide, 0));
    // The first frame that shows it sunk by 0.4 or more.
    int frames = 0;
    Picture sinking;
    while (matchAnimation->Sink(GreenSide, 0) < 0.4f && frames < 100)
    {
        sinking = PlayPicture("");
        ++frames;
    }
    EXPECT_EQ(matchAnimation->Board().turnAngle, 0.0); // the board waits for the sink
    WritePng("picture-capture.png", sinking);
    while (matchAnimation->Sink(GreenSide, 0) < 1.0f && frames < 200)
    {
        PlayPicture("");
        ++frames;
    }
    EXPECT_EQ(matchAnimation->Sink(GreenSide, 0), 1.0f);
    EXPECT_FALSE(matchAnimation->TakenPieceShows(GreenSide, 0));
    PlayPicture("");
    EXPECT_GT(matchAnimation->Board().turnAngle, 0.0);
}

// A refused step flashes the selected die red.
TEST_F(Play, ARefusedStepFlashesTheSelectedDieRed)
{
    OnKeyDown(Key::Enter, {});
    ASSERT_EQ(screen->mode, Playing);
    ASSERT_EQ(SelectPiece(3), StepAllowed);
    int x = 0;
    int y = 0;
    ProjectSquare(3, PieceHalfEdge, &x, &y); // its top face
    const Picture calm = PlayPicture("");
    OnKeyDown(Key::Down, {}); // off the board
    ASSERT_GT(feedback.FlashStrength(), 0.0f);
    const Picture flashing = PlayPicture("picture-refused.png");
    const uint8_t* before = calm.At(x, y);
    const uint8_t* during = flashing.At(x, y);
    EXPECT_GT(during[0] - (during[1] + during[2]) / 2, before[0] - (before[1] + before[2]) / 2 + 40)
        << int(during[0]) << "," << int(during[1]) << "," << int(during[2]);
}

// The colour-blind palette with the program's own art: red's pieces blue,
// green's orange, the marks of a selected die in their shapes.
TEST_F(Play, TheColourBlindPaletteShowsBlueAgainstOrange)
{
    settings.graphics.colourBlindPalette = true;
    OnKeyDown(Key::Enter, {});
    ASSERT_EQ(screen->mode, Playing);
    int x = 0;
    int y = 0;
    ProjectSquare(3, 0.0f, &x, &y);
    PickPiece(x, y);
    ASSERT_EQ(matchSession->Match().Move().selected, 3);
    const Picture picture = PlayPicture("picture-colour-blind.png");
    // The side faces of a die of each side, below its top's centre: the
    // body's colour, averaged over a small patch.
    const auto body = [&](SquareIndex square, int channel)
    {
        int px = 0;
        int py = 0;
        ProjectSquare(square, -1.5f, &px, &py);
        int sum = 0;
        for (int dy = -2; dy <= 2; ++dy)
            for (int dx = -2; dx <= 2; ++dx)
            {
                sum += picture.At(px + dx, py + dy)[channel];
            }
        return sum / 25;
    };
    const SquareIndex greenDie = matchSession->Match().Piece(GreenSide, 1).square;
    EXPECT_GT(body(greenDie, 0), body(greenDie, 2) + 60) << "green's dice are orange";
    // Red's dice are ivory with blue pips: blue spots on the top face, no
    // red ones.
    int bluePips = 0;
    int redPips = 0;
    int px = 0;
    int py = 0;
    ProjectSquare(matchSession->Match().Piece(RedSide, 1).square, 2.75f, &px, &py);
    for (int dy = -12; dy <= 12; ++dy)
        for (int dx = -12; dx <= 12; ++dx)
        {
            const uint8_t* c = picture.At(px + dx, py + dy);
            bluePips += c[2] > c[0] + 60 ? 1 : 0;
            redPips += c[0] > c[2] + 60 ? 1 : 0;
        }
    EXPECT_GT(bluePips, 10) << "red's dice have blue pips";
    EXPECT_EQ(redPips, 0);
    settings.graphics.colourBlindPalette = false;
}

namespace
{
// WCAG's relative luminance of an sRGB pixel.
double Luminance(const uint8_t* c)
{
    double sum = 0.0;
    const double weight[3] = {0.2126, 0.7152, 0.0722};
    for (int i = 0; i < 3; ++i)
    {
        const double v = c[i] / 255.0;
        sum += weight[i] * (v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4));
    }
    return sum;
}

// The contrast of the HUD's text inside `area` against what lies behind
// it, as drawn: the text's colour is that of the glyphs' cores (pixels near
// the HUD's text colour), what lies behind is every pixel of the text's band
// two or more pixels from any glyph pixel, taken at its brightest (the 98th
// percentile, so that a stray pixel does not decide). 0 when the area holds
// no text.
double TextContrast(const Picture& picture, const HudRect& area)
{
    constexpr int Gap = 2;
    const auto glyph = [&](int x, int y)
    {
        const uint8_t* c = picture.At(x, y);
        return c[0] > 150 && c[1] > 170 && c[2] < 150 && c[1] > c[2] + 60;
    };
    std::vector<double> text;
    int left = area.right;
    int right = area.left;
    int top = area.bottom;
    int bottom = area.top;
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x)
        {
            if (glyph(x, y))
            {
                text.push_back(Luminance(picture.At(x, y)));
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    if (text.size() < 20)
    {
        return 0.0;
    }
    std::vector<double> behind;
    for (int y = top; y <= bottom; ++y)
        for (int x = left; x <= right; ++x)
        {
            bool near = false;
            for (int dy = -Gap; dy <= Gap && !near; ++dy)
                for (int dx = -Gap; dx <= Gap && !near; ++dx)
                {
                    near = glyph(x + dx, y + dy);
                }
            if (!near)
            {
                behind.push_back(Luminance(picture.At(x, y)));
            }
        }
    std::sort(text.begin(), text.end());
    std::sort(behind.begin(), behind.end());
    const double fore = text[text.size() / 2];
    const double back = behind.empty() ? 0.0 : behind[behind.size() * 98 / 100];
    return (fore + 0.05) / (back + 0.05);
}
} // namespace

// Every HUD line reads at 4.5:1 or more against what lies behind it (WCAG
// AA), measured on the frames a person sees: the turn and status lines at
// the start, over a selected die's marks, in the colour-blind palette, and
// the winner's line.
TEST_F(Play, EveryHudLineContrastsWithWhatLiesBehindIt)
{
    OnKeyDown(Key::Enter, {});
    ASSERT_EQ(screen->mode, Playing);
    ASSERT_NE(hud, nullptr);
    const auto check = [&](const Picture& picture, const char* what)
    {
        for (const HudRect& area : {hud->layout.turnArea, hud->layout.statusArea})
        {
            const double contrast = TextContrast(picture, area);
            EXPECT_GE(contrast, 4.5) << what << " at " << area.left << "," << area.top;
        }
    };
    check(PlayPicture(""), "the start");
    int x = 0;
    int y = 0;
    ProjectSquare(3, 0.0f, &x, &y);
    PickPiece(x, y);
    check(PlayPicture(""), "a die selected");
    settings.graphics.colourBlindPalette = true;
    ShowPiecePalette();
    check(PlayPicture(""), "the colour-blind palette");
    settings.graphics.colourBlindPalette = false;
    ShowPiecePalette();

    ReplaceMatch([](CMatch& match) { match.SetWinner(RedSide); });
    hud->Layout();
    const Picture won = PlayPicture("picture-hud-contrast-winner.png");
    const double contrast = TextContrast(won, hud->winnerBand);
    EXPECT_GE(contrast, 4.5) << "the winner band";
}
