// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/match_start.h"

#include "common/net_status.h"
#include "common/settings.h"
#include "input/screens_fixture.h"
#include "render/match_animation.h"

#include <gtest/gtest.h>

namespace
{
using GameSession = Screens;

// A game left in the middle of everything: a green piece taken, red's key
// moved (which passed the turn and set the board turning), green's die half
// way through its move and still rolling.
void Interrupt()
{
    ReplaceMatch(
        [](CMatch& match)
        {
            CPieceState taken = match.Piece(GreenSide, 2);
            taken.captured = true;
            match.SetPiece(GreenSide, 2, taken);
        });
    ASSERT_EQ(SelectPiece(KeyIndex), StepAllowed);
    ASSERT_EQ(StepPiece(NextRow), StepAllowed);
    ASSERT_TRUE(FinishRolls());
    ASSERT_EQ(SelectPiece(3), StepAllowed);
    ASSERT_EQ(StepPiece(PrevRow), StepAllowed); // green's forward
    matchAnimation.Update(0.1f, matchSession);
    ASSERT_TRUE(matchSession.Rolling());
    ASSERT_TRUE(matchAnimation.InMotion());
}

// The session and the animation as a new game has them.
void ExpectFreshMatch(int firstSide = RedSide)
{
    const CMatch& match = matchSession.Match();
    EXPECT_EQ(match, CMatch::Starting(firstSide));
    EXPECT_EQ(match.Move().selected, -1);
    EXPECT_EQ(match.Move().movesLeft, 0);
    EXPECT_EQ(match.Move().stepCount, 0);
    EXPECT_EQ(match.Move().segmentCount, 0);
    EXPECT_FALSE(match.Move().moving);
    EXPECT_EQ(match.Piece(RedSide, 3).square, 3);
    EXPECT_EQ(match.Piece(RedSide, 3).faces.TopFace(), 6);
    EXPECT_FALSE(match.Piece(GreenSide, 2).captured);
    EXPECT_FALSE(matchSession.Rolling());
    EXPECT_FALSE(matchAnimation.InMotion());
    EXPECT_FALSE(matchAnimation.BoardTurning());
    EXPECT_EQ(matchAnimation.BoardAngle(), 0.0f);
    EXPECT_EQ(matchAnimation.Board(), CBoardTurn{});
}
} // namespace

TEST_F(GameSession, StartingALocalGameSetsUpAFreshBoard)
{
    settings.networkGame = false;
    settings.firstPlayer = GreenSide;
    StartGame();
    EXPECT_TRUE(Logged("Starting game"));
    EXPECT_EQ(screen.mode, Playing);
    EXPECT_EQ(matchSession.Match().SideToMove(), GreenSide);
    EXPECT_TRUE(menu->inGame);
    EXPECT_EQ(camera->eye.x, 52.0f); // behind green's home row
    const CMatch& match = matchSession.Match();
    for (int square = 0; square < BoardSquares; ++square)
    {
        const int row = square / BoardColumns;
        const int column = square % BoardColumns;
        const PickName want = row == 0               ? RedPickBase + column
                              : row == BoardRows - 1 ? GreenPickBase + column
                                                     : EmptySquare;
        EXPECT_EQ(match.NameAt(square), want) << square;
    }
    EXPECT_EQ(match.Piece(RedSide, KeyIndex).square, RedKeyStart);
    EXPECT_EQ(match.Piece(GreenSide, KeyIndex).square, GreenKeyStart);
    EXPECT_EQ(console->state, Closed);
    settings.firstPlayer = RedSide;
}

TEST_F(GameSession, NothingOfAnInterruptedGameCarriesOver)
{
    settings.networkGame = false;
    StartGame();
    Interrupt();
    CloseGame();
    EXPECT_EQ(screen.mode, Playing); // the caller changes the mode
    EXPECT_EQ(matchSession.Match().Winner(), NoWinner);
    EXPECT_FALSE(matchSession.Match().Piece(GreenSide, 2).captured);
    EXPECT_FALSE(matchAnimation.InMotion());
    EXPECT_EQ(matchAnimation.Board(), CBoardTurn{});
    EXPECT_FALSE(menu->inGame);

    StartGame();
    ExpectFreshMatch();

    // Even without closing first (a network game that fell back to a local one).
    Interrupt();
    StartGame();
    ExpectFreshMatch();

    // A match that was won leaves no winner behind.
    ReplaceMatch([](CMatch& match) { match.SetWinner(RedSide); });
    CloseGame();
    EXPECT_EQ(matchSession.Match().Winner(), NoWinner);
    StartGame();
    ExpectFreshMatch();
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
        StartGame();
        EXPECT_EQ(matchSession.PlayedBy(RedSide), c.red);
        EXPECT_EQ(matchSession.PlayedBy(GreenSide), c.green);
        EXPECT_EQ(camera->eye.x, c.eyeX);
        // Both sides played here, as after a fallback.
        matchSession.PlayAllHere();
        EXPECT_EQ(matchSession.ComputerPlays(GreenSide), c.green != Person);
        settings.networkGame = false;
        CloseGame();
    }
    settings = CSettings();
}

TEST_F(GameSession, NetworkGameFacesTheLocalSideAndLeavesTheConsoleAsItWas)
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
        // The console stays as the player left it.
        console->state = c.redIsLocal ? Open : Closed;
        StartGame();
        EXPECT_EQ(camera->eye.x, c.eyeX);
        EXPECT_EQ(settings.avatarFiles[c.remoteSide], "Assets/remote.tga");
        EXPECT_NE(settings.avatarFiles[1 - c.remoteSide], "Assets/remote.tga");
        EXPECT_EQ(matchSession.Match().SideToMove(), c.remoteSide);
        EXPECT_TRUE(matchSession.PlayedHere(1 - c.remoteSide));
        EXPECT_FALSE(matchSession.PlayedHere(c.remoteSide));
        EXPECT_EQ(console->state, c.redIsLocal ? Open : Closed);
        EXPECT_EQ(screen.mode, Playing);
    }
    settings = CSettings();
}

// Closing a game forgets the connection's notice and the match's chat.
TEST_F(GameSession, ClosingForgetsTheNoticeAndTheNextGameStartsWithAnEmptyChat)
{
    settings.networkGame = false;
    StartGame();
    netStatus.notice = "Colours settled";
    netStatus.chatLines.AddLine("[Bob] hello");
    CloseGame();
    EXPECT_TRUE(netStatus.notice.empty());
    StartGame();
    EXPECT_EQ(netStatus.chatLines.Count(), 0);
}
