// SPDX-License-Identifier: GPL-3.0-or-later
// A whole match at one computer, played the way a player plays it: the menu
// keys start it, a piece is chosen (picking's Select), the arrow keys and
// Delete move it, and the end of each roll is committed as the piece drawing
// does when the quarter turn is over.
#include "common/settings.h"
#include "game/game.h"
#include "game/player.h"
#include "input/screens_fixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
struct Turn
{
    int side;
    PickName piece;
    std::vector<int> keys; // arrow keys and Delete, each followed by the roll's end
    SquareIndex endSquare;
};

// Red opens with a die (with one step taken back on the way), then both
// keys walk: green's steps aside from column 4, red's goes straight up it
// and reaches the square where green's key started.
const Turn Match[] = {
    {RedSide, RedPickBase + 2, {Key::Up, Key::Delete, Key::Up, Key::Up}, 20},
    {GreenSide, GreenKeyName, {Key::Up}, 58},
    {RedSide, RedKeyName, {Key::Up}, 13},
    {GreenSide, GreenKeyName, {Key::Left}, 57},
    {RedSide, RedKeyName, {Key::Up}, 22},
    {GreenSide, GreenKeyName, {Key::Up}, 48},
    {RedSide, RedKeyName, {Key::Up}, 31},
    {GreenSide, GreenKeyName, {Key::Left}, 47},
    {RedSide, RedKeyName, {Key::Up}, 40},
    {GreenSide, GreenKeyName, {Key::Up}, 38},
    {RedSide, RedKeyName, {Key::Up}, 49},
    {GreenSide, GreenKeyName, {Key::Left}, 37},
    {RedSide, RedKeyName, {Key::Up}, 58},
    {GreenSide, GreenKeyName, {Key::Up}, 28},
    {RedSide, RedKeyName, {Key::Up}, GreenKeyStart},
};

class WholeMatch : public Screens
{
  protected:
    // Stands in for the piece drawing at the end of a roll.
    static void EndRoll(CPiece* piece)
    {
        piece->CommitRoll();
        piece->rollDir = NoStep;
    }

    void Play(const Turn& turn)
    {
        ASSERT_EQ(game.currentPlayer, turn.side);
        CPlayer& player = players[turn.side];
        player.Select(turn.piece);
        CPiece* piece = player.FindPiece(turn.piece);
        ASSERT_NE(piece, nullptr);
        ASSERT_EQ(player.selected, piece);
        for (const int key : turn.keys)
        {
            Press(key);
            ASSERT_NE(piece->rollDir, NoStep) << "key " << key << " refused";
            EndRoll(piece);
        }
        EXPECT_EQ(piece->square, turn.endSquare);
        EXPECT_EQ(game.board[turn.endSquare], turn.piece);
        EXPECT_EQ(player.selected, nullptr);
        EXPECT_FALSE(piece->selected);
    }
};
} // namespace

TEST_F(WholeMatch, RedKeyReachesGreensKeySquare)
{
    settings.networkGame = false;
    ASSERT_EQ(game.mode, MainMenu);
    Press(Key::Enter);
    ASSERT_EQ(game.mode, Playing);

    for (const Turn& turn : Match)
    {
        Play(turn);
        if (HasFatalFailure())
        {
            return;
        }
        if (game.winner != NoWinner)
        {
            break;
        }
        // Every passing turn turns the board at one computer; the frame ends it.
        EXPECT_TRUE(game.boardTurning);
        game.boardTurning = false;
    }
    EXPECT_EQ(game.winner, RedSide);
    EXPECT_EQ(game.currentPlayer, RedSide);
    EXPECT_FALSE(game.boardTurning);
    EXPECT_EQ(players[RedSide].pieces[2].square, 20);
    EXPECT_FALSE(players[GreenSide].pieces[KeyIndex].captured);

    // After the win nothing moves; Esc leaves for the main menu, as the
    // winner band says.
    players[RedSide].Select(RedPickBase + 1);
    const std::vector<PickName> before(std::begin(game.board), std::end(game.board));
    for (const int key : {Key::Up, Key::Left, Key::Right, Key::Down, Key::Delete})
    {
        Press(key);
    }
    EXPECT_EQ(std::vector<PickName>(std::begin(game.board), std::end(game.board)), before);
    Press(Key::Escape);
    EXPECT_EQ(game.mode, MainMenu);
    EXPECT_EQ(menu->selected, 0);
    EXPECT_EQ(game.winner, NoWinner);
    EXPECT_TRUE(Logged("Closing game"));
}
