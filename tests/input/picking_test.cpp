// SPDX-License-Identifier: GPL-3.0-or-later
// Picking a piece with the mouse: a click on a piece of the side to move
// selects it through the session, whatever the board's rest angle; nothing
// else does, and picking changes neither the match nor the animation.
#include "common/board_geometry.h"
#include "common/match_state.h"
#include "common/settings.h"
#include "input/picking.h"
#include "render/camera.h"
#include "render/frame.h"
#include "render/match_animation.h"
#include "render/view_placement.h"
#include "support/match_steps.h"
#include "support/scene_fixture.h"
#include "ui/feedback.h"

#include <gtest/gtest.h>

namespace
{
class Picking : public SceneTest
{
  protected:
    static void Click(int side, int index)
    {
        const Vec3 centre = SquareCentre(matchSession.Match().Piece(side, index).square);
        int x = 0;
        int y = 0;
        Project(centre.x, centre.y, centre.z, &x, &y);
        PickPiece(x, y);
    }

    static int Selected() { return matchSession.Match().Move().selected; }
};
} // namespace

// A click on each of the eighteen pieces selects exactly that piece for its
// own side to move, and nothing for the other side; with the board at rest
// after a half turn too (picking turns the scene by the rest angle).
TEST_F(Picking, ClickOnEachPieceSelectsItForItsOwnSideOnly)
{
    const struct
    {
        int mover;
        double rest;
    } turns[] = {{RedSide, 0.0}, {GreenSide, 0.0}, {GreenSide, 180.0}, {RedSide, 180.0}};
    for (const auto& turn : turns)
    {
        const int mover = turn.mover;
        CBoardTurn board;
        board.turnAngle = board.restAngle = turn.rest;
        matchAnimation.PlaceBoard(board);
        ShowMatch(CMatch::Starting(mover));
        for (int side = RedSide; side <= GreenSide; ++side)
        {
            for (int index = 0; index < PiecesPerSide; ++index)
            {
                SCOPED_TRACE(testing::Message() << "mover " << mover << " rest " << turn.rest
                                                << " piece " << PickNameOf(side, index));
                const int before = Selected();
                feedback.Clear();
                Click(side, index);
                EXPECT_EQ(Selected(), side == mover ? index : before);
                // A piece of the other side says whose it is.
                EXPECT_EQ(feedback.notice,
                          side == mover ? "" : OtherSidesPieceText(settings.GetPlayerName(side)));
                EXPECT_EQ(matchSession.Match().SideToMove(), mover);
            }
        }
    }
    EXPECT_EQ(matchSession.Match().Move().movesLeft, 5); // the last click: index 8, top face 5
}

// A pick reads the match and the animation and changes neither but for the
// selection it submits; a click that picks nothing changes nothing at all.
TEST_F(Picking, APickChangesNothingButTheSelection)
{
    ASSERT_EQ(SelectPiece(KeyIndex), StepAllowed);
    ASSERT_EQ(StepPiece(NextRow), StepAllowed); // red's key: its move ends, green's turn
    matchAnimation.Update(0.1f, matchSession);  // the key still rolls
    matchAnimation.PlaceBoard(CBoardTurn());    // the board at rest for the click
    const CMatchAnimation animation = matchAnimation;
    CMatch expected = matchSession.Match();
    ASSERT_EQ(expected.SideToMove(), GreenSide);
    ASSERT_TRUE(expected.Select(2));
    Click(GreenSide, 2);
    EXPECT_TRUE(matchSession.Match() == expected);
    EXPECT_TRUE(matchAnimation == animation);
    PickPiece(5, 5);
    EXPECT_TRUE(matchSession.Match() == expected);
    EXPECT_TRUE(matchAnimation == animation);
}

struct Refusal
{
    const char* what;
    // A plain function pointer is enough because the lambdas below capture nothing and change only
    // globals.
    void (*arrange)();
};

class PickingRefused : public Picking, public testing::WithParamInterface<Refusal>
{
};

TEST_P(PickingRefused, ClickChangesNothing)
{
    GetParam().arrange();
    const CMatch before = matchSession.Match();
    Click(before.SideToMove(), 1);
    EXPECT_TRUE(matchSession.Match() == before);
    EXPECT_NE(Selected(), 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, PickingRefused,
                         testing::Values(Refusal{"after the first step",
                                                 []
                                                 {
                                                     SelectPiece(3);
                                                     StepAllRolled({NextRow});
                                                 }},
                                         Refusal{"board turning",
                                                 []
                                                 {
                                                     CBoardTurn turning;
                                                     turning.turning = true;
                                                     matchAnimation.PlaceBoard(turning);
                                                 }},
                                         Refusal{"main menu", [] { screen.mode = MainMenu; }},
                                         Refusal{"in-game menu", [] { screen.mode = InGameMenu; }},
                                         Refusal{"other side's network turn",
                                                 []
                                                 {
                                                     settings.networkGame = true;
                                                     settings.greenIsLocal = false;
                                                     matchSession.Begin(CMatch::Starting(GreenSide),
                                                                        Person, Person, true,
                                                                        false);
                                                     PlaceViewForSide(RedSide);
                                                 }}),
                         [](const testing::TestParamInfo<Refusal>& info)
                         {
                             std::string name = info.param.what;
                             for (char& c : name)
                             {
                                 c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                             }
                             return name;
                         });

// Of two pieces under the pointer the nearer wins, whichever is drawn first
// (red is drawn before green).
TEST_F(Picking, NearerOfTwoOverlappingPiecesWins)
{
    CMatch match = matchSession.Match();
    CPieceState red = match.Piece(RedSide, 0);
    red.square = GreenHomeFirstSquare - BoardColumns; // one row in front of green's die 0
    match.SetPiece(RedSide, 0, red);
    const Vec3 green = SquareCentre(GreenHomeFirstSquare);
    const struct
    {
        float eyeX;
        int mover;
        int expected; // the mover's piece 0, or -1 when the other side's is nearer
    } cases[] = {
        {60.0f, GreenSide, 0}, // from green's end: green in front
        {-60.0f, RedSide, 0},  // from red's end: red in front
        {60.0f, RedSide, -1},  // from green's end, red to move: green's die hides red's
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "eye " << c.eyeX << " mover " << c.mover);
        match.SetSideToMove(c.mover);
        ShowMatch(match);
        camera->Set({c.eyeX, green.y, green.z}, {0, green.y, green.z}, {0, 1, 0});
        Click(GreenSide, 0);
        EXPECT_EQ(Selected(), c.expected);
    }
}

TEST_F(Picking, ClickBesideThePiecesHitsNothing)
{
    PickPiece(5, 5);
    EXPECT_EQ(Selected(), -1);
}

TEST(NearestHit, SmallestMinimumDepthWinsFirstOnATie)
{
    // Each record is a name count, minimum depth, maximum depth and name. Names 256 and 17 tie at
    // 200, so the earlier, 256, wins. Name 18 would win if depths were compared as signed numbers
    // or by their maximum.
    const GLuint records[] = {1, 500, 900, 16, 1, 200,         950, 256,
                              1, 200, 300, 17, 1, 0xF0000000u, 1,   18};
    EXPECT_EQ(NearestHit(records, 4), 256u);
    EXPECT_EQ(NearestHit(records, 1), 16u);
    EXPECT_EQ(NearestHit(records, 0), 0u);
    EXPECT_EQ(NearestHit(records, -1), 0u); // overflowed buffer
}
