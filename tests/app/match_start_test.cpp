// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/settings.h"
#include "game/game.h"
#include "game/player.h"
#include "input/screens_fixture.h"
#include "render/frame.h"

#include <gtest/gtest.h>

namespace
{
using GameSession = Screens;

// A game left in the middle of everything: a die half-way through a move
// and still rolling, a piece taken, the board turning, a winner.
void Interrupt()
{
    CPlayer& red = players[RedSide];
    red.Select(RedPickBase + 3);
    ASSERT_TRUE(game.Step(NextRow));
    players[GreenSide].pieces[2].captured = true;
    game.boardTurning = true;
    turnAngle = 97.0f;
    restAngle = 180.0f;
    turnSign = -1.0f;
}
} // namespace

TEST_F(GameSession, StartingALocalGameSetsUpAFreshBoard)
{
    settings.networkGame = false;
    settings.firstPlayer = GreenSide;
    game.StartGame();
    EXPECT_TRUE(Logged("Starting game"));
    EXPECT_EQ(game.mode, Playing);
    EXPECT_EQ(game.currentPlayer, GreenSide);
    EXPECT_TRUE(menu->inGame);
    EXPECT_EQ(camera->eye.x, 52.0f); // behind green's home row
    for (int square = 0; square < BoardSquares; ++square)
    {
        const int row = square / BoardColumns;
        const int column = square % BoardColumns;
        const PickName want = row == 0               ? RedPickBase + column
                              : row == BoardRows - 1 ? GreenPickBase + column
                                                     : EmptySquare;
        EXPECT_EQ(game.board[square], want) << square;
    }
    EXPECT_EQ(players[RedSide].pieces[KeyIndex].square, RedKeyStart);
    EXPECT_EQ(players[GreenSide].pieces[KeyIndex].square, GreenKeyStart);
    EXPECT_EQ(console->state, Closed);
    settings.firstPlayer = RedSide;
}

TEST_F(GameSession, NothingOfAnInterruptedGameCarriesOver)
{
    settings.networkGame = false;
    game.StartGame();
    Interrupt();
    game.winner = RedSide;
    game.CloseGame();
    EXPECT_EQ(game.mode, Playing); // the caller changes the mode
    EXPECT_EQ(game.winner, NoWinner);
    EXPECT_FALSE(players[GreenSide].pieces[2].captured);
    EXPECT_EQ(turnAngle, 0.0f);
    EXPECT_EQ(restAngle, 0.0f);
    EXPECT_EQ(turnSign, 1.0f);
    EXPECT_FALSE(menu->inGame);

    game.StartGame();
    const CPlayer& red = players[RedSide];
    EXPECT_EQ(red.selected, nullptr);
    EXPECT_EQ(red.movesLeft, 0);
    EXPECT_EQ(red.stepCount, 0);
    EXPECT_EQ(red.segmentCount, 0);
    EXPECT_FALSE(red.moving);
    for (const CPiece& piece : red.pieces)
    {
        EXPECT_FALSE(piece.selected);
        EXPECT_EQ(piece.rollDir, NoStep);
    }
    EXPECT_EQ(red.pieces[3].square, 3);
    EXPECT_EQ(red.pieces[3].TopFace(), 6);
    EXPECT_FALSE(game.boardTurning);

    // Even without closing first (a network game that fell back to a local one).
    Interrupt();
    game.StartGame();
    EXPECT_EQ(players[RedSide].selected, nullptr);
    EXPECT_EQ(players[RedSide].pieces[3].rollDir, NoStep);
    EXPECT_FALSE(game.boardTurning);
    EXPECT_EQ(turnAngle, 0.0f);
    EXPECT_EQ(restAngle, 0.0f);
    EXPECT_EQ(turnSign, 1.0f);
}

TEST_F(GameSession, WhoPlaysIsTakenFromTheSettingsAtTheStartOfAGameAtOneComputer)
{
    struct Case
    {
        bool networkGame;
        SidePlayer red, green;
        float eyeX; // the view faces the one person
    };
    const Case cases[] = {
        {false, Person, ComputerHard, -52.0f},
        {false, ComputerEasy, Person, 52.0f},
        // A network game is people's, and stays so if it falls back to one
        // computer.
        {true, Person, Person, -52.0f},
    };
    for (const Case& c : cases)
    {
        settings = CSettings();
        settings.networkGame = c.networkGame;
        settings.greenIsLocal = !c.networkGame;
        settings.playedBy[RedSide] = ComputerMedium;
        settings.playedBy[GreenSide] = ComputerHard;
        if (!c.networkGame)
        {
            settings.playedBy[RedSide] = c.red;
            settings.playedBy[GreenSide] = c.green;
        }
        game.StartGame();
        EXPECT_EQ(game.playedBy[RedSide], c.red);
        EXPECT_EQ(game.playedBy[GreenSide], c.green);
        EXPECT_EQ(camera->eye.x, c.eyeX);
        settings.networkGame = false;
        settings.greenIsLocal = true;
        EXPECT_EQ(ComputerPlaysSide(GreenSide), c.green != Person);
        game.CloseGame();
    }
    game.playedBy[RedSide] = game.playedBy[GreenSide] = Person;
    settings = CSettings();
}

TEST_F(GameSession, NetworkGameFacesTheLocalSideAndClosesTheConsole)
{
    struct Case
    {
        bool redIsLocal;
        float eyeX;
        int remoteSide;
    };
    const Case cases[] = {{true, -52.0f, GreenSide}, {false, 52.0f, RedSide}};
    for (const Case& c : cases)
    {
        settings.networkGame = true;
        settings.redIsLocal = c.redIsLocal;
        settings.greenIsLocal = !c.redIsLocal;
        settings.firstPlayer = c.remoteSide;
        settings.avatarFiles[0] = "Avatars/tolvane.tga";
        settings.avatarFiles[1] = "Avatars/quirro.tga";
        console->state = Open;
        game.StartGame();
        EXPECT_EQ(camera->eye.x, c.eyeX);
        EXPECT_EQ(settings.avatarFiles[c.remoteSide], "Assets/remote.tga");
        EXPECT_NE(settings.avatarFiles[1 - c.remoteSide], "Assets/remote.tga");
        EXPECT_EQ(game.currentPlayer, c.remoteSide);
        EXPECT_EQ(console->state, Closed);
        EXPECT_EQ(game.mode, Playing);
    }
    settings = CSettings();
}
