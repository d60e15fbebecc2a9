// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/settings.h"
#include "game/game.h"
#include "game/player.h"
#include "input/picking.h"
#include "render/camera.h"
#include "render/frame.h"
#include "support/scene_fixture.h"

#include <gtest/gtest.h>

namespace
{
class Picking : public SceneTest
{
  protected:
    void Click(const CPiece& piece)
    {
        int x = 0;
        int y = 0;
        Project(piece.x, piece.y, piece.z, &x, &y);
        PickPiece(x, y);
    }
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
        restAngle = turn.rest;
        players[RedSide].ResetMoveState();
        players[GreenSide].ResetMoveState();
        game.currentPlayer = mover;
        CPlayer& own = players[mover];
        for (int side = RedSide; side <= GreenSide; ++side)
        {
            for (CPiece& piece : players[side].pieces)
            {
                SCOPED_TRACE(testing::Message() << "mover " << mover << " rest " << restAngle
                                                << " piece " << piece.pickName);
                CPiece* before = own.selected;
                Click(piece);
                if (side == mover)
                {
                    EXPECT_EQ(own.selected, &piece);
                    EXPECT_TRUE(piece.selected);
                }
                else
                {
                    EXPECT_EQ(own.selected, before);
                    EXPECT_FALSE(piece.selected);
                }
            }
        }
    }
    EXPECT_EQ(players[RedSide].movesLeft, 5); // the last click: index 8, top face 5
}

struct Refusal
{
    const char* what;
    void (*arrange)();
};

class PickingRefused : public Picking, public testing::WithParamInterface<Refusal>
{
};

TEST_P(PickingRefused, ClickChangesNothing)
{
    GetParam().arrange();
    Click(players[game.currentPlayer].pieces[1]);
    EXPECT_EQ(players[game.currentPlayer].selected, nullptr);
    EXPECT_FALSE(players[game.currentPlayer].pieces[1].selected);
}

INSTANTIATE_TEST_SUITE_P(Cases, PickingRefused,
                         testing::Values(Refusal{"after the first step",
                                                 [] { players[RedSide].moving = true; }},
                                         Refusal{"board turning", [] { game.boardTurning = true; }},
                                         Refusal{"main menu", [] { game.mode = MainMenu; }},
                                         Refusal{"in-game menu", [] { game.mode = InGameMenu; }},
                                         Refusal{"other side's network turn",
                                                 []
                                                 {
                                                     settings.networkGame = true;
                                                     settings.greenIsLocal = false;
                                                     game.currentPlayer = GreenSide;
                                                     game.SetCameraForSide(RedSide);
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
    CPiece& red = players[RedSide].pieces[0];
    CPiece& green = players[GreenSide].pieces[0];
    red.x = 13.75f; // one row in front of green's home row, same column
    const struct
    {
        float eyeX;
        int mover;
        CPiece* expected;
    } cases[] = {
        {60.0f, GreenSide, &green}, // from green's end: green in front
        {-60.0f, RedSide, &red},    // from red's end: red in front
    };
    for (const auto& c : cases)
    {
        camera->Set({c.eyeX, green.y, green.z}, {0, green.y, green.z}, {0, 1, 0});
        game.currentPlayer = c.mover;
        Click(green);
        EXPECT_EQ(players[c.mover].selected, c.expected);
    }
}

TEST_F(Picking, ClickBesideThePiecesHitsNothing)
{
    PickPiece(5, 5);
    EXPECT_EQ(players[RedSide].selected, nullptr);
}

TEST(NearestHit, SmallestMinimumDepthWinsFirstOnATie)
{
    const GLuint records[] = {1, 500, 900, 16, 1, 200,         950, 256,
                              1, 200, 300, 17, 1, 0xF0000000u, 1,   18};
    EXPECT_EQ(NearestHit(records, 4), 256u);
    EXPECT_EQ(NearestHit(records, 1), 16u);
    EXPECT_EQ(NearestHit(records, 0), 0u);
    EXPECT_EQ(NearestHit(records, -1), 0u); // overflowed buffer
}
