// SPDX-License-Identifier: GPL-3.0-or-later
// A whole match at one computer, played the way a player plays it: the menu
// keys start it, a piece is chosen (the Select command a click makes), the
// arrow keys and Delete move it, and each roll runs to its end in the frame's
// update step.
#include "common/settings.h"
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
    void Play(const Turn& turn)
    {
        const CMatch& match = matchSession.Match();
        ASSERT_EQ(match.SideToMove(), turn.side);
        const int index = IndexOfName(turn.piece);
        ASSERT_EQ(SelectPiece(index), StepAllowed);
        ASSERT_EQ(match.Move().selected, index);
        for (const int key : turn.keys)
        {
            Press(key);
            ASSERT_TRUE(matchSession.Rolling()) << "key " << key << " refused";
            ASSERT_TRUE(FinishRolls());
        }
        EXPECT_EQ(match.Piece(turn.side, index).square, turn.endSquare);
        EXPECT_EQ(match.NameAt(turn.endSquare), turn.piece);
        EXPECT_EQ(match.Move().selected, -1);
    }
};
} // namespace

TEST_F(WholeMatch, RedKeyReachesGreensKeySquare)
{
    settings.networkGame = false;
    ASSERT_EQ(screen.mode, MainMenu);
    Press(Key::Enter);
    ASSERT_EQ(screen.mode, Playing);
    const CMatch& match = matchSession.Match();

    for (const Turn& turn : Match)
    {
        Play(turn);
        if (HasFatalFailure())
        {
            return;
        }
        if (match.IsOver())
        {
            break;
        }
        // Every passing turn turns the board at one computer; the frames end it.
        EXPECT_TRUE(matchAnimation.BoardTurning());
        ASSERT_TRUE(SettleAnimation());
    }
    EXPECT_EQ(match.Winner(), RedSide);
    EXPECT_EQ(match.SideToMove(), RedSide);
    EXPECT_FALSE(matchAnimation.BoardTurning());
    EXPECT_EQ(match.Piece(RedSide, 2).square, 20);
    EXPECT_FALSE(match.Piece(GreenSide, KeyIndex).captured);

    // After the win nothing moves, nor can a piece be chosen; Esc leaves for
    // the main menu, as the winner band says.
    EXPECT_NE(SelectPiece(1), StepAllowed);
    const CMatch before = match;
    for (const int key : {Key::Up, Key::Left, Key::Right, Key::Down, Key::Delete})
    {
        Press(key);
    }
    EXPECT_EQ(matchSession.Match(), before);
    Press(Key::Escape);
    EXPECT_EQ(screen.mode, MainMenu);
    EXPECT_EQ(menu->selected, 0);
    EXPECT_EQ(matchSession.Match().Winner(), NoWinner);
    EXPECT_TRUE(Logged("Closing game"));
}
