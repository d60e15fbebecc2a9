// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/menu.h"

#include <gtest/gtest.h>

#include <vector>

TEST(Menu, StartsOnTheFirstEntryOutsideAGame)
{
    const CMenu m(800, 600);
    EXPECT_EQ(m.width, 800);
    EXPECT_EQ(m.height, 600);
    EXPECT_EQ(m.selected, 0);
    EXPECT_EQ(m.arrowY, 60);
    EXPECT_FALSE(m.inGame);
}

// Up and Down go round the panel's entries and the rows beside it, the
// arrow beside each: the main menu's three entries and its two rows, the
// in-game menu's four round the panel's middle, the move list's row above
// it and its five rows.
TEST(Menu, UpAndDownGoRoundTheEntriesAndTheRowsBesideThePanel)
{
    constexpr int Row = CMenu::FirstRowEntry;
    struct Case
    {
        bool inGame;
        std::vector<int> up;   // from entry 0
        std::vector<int> tops; // arrowY of each, in the same order
    };
    // The rows stack round the panel's middle (150), one step apart.
    const Case cases[] = {
        {false, {Row + 1, Row, 2, 1, 0, Row + 1}, {152, 118, 210, 135, 60, 152}},
        {true,
         {CMenu::ResumeEntry, Row + 4, Row + 3, Row + 2, Row + 1, Row, 3, 2, 1, 0},
         {CMenu::ResumeArrowY, 203, 169, 135, 101, 67, 219, 163, 107, 51}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.inGame ? "in game" : "main");
        CMenu m(800, 600);
        m.inGame = c.inGame;
        m.Select(0);
        for (size_t k = 0; k < c.up.size(); ++k)
        {
            m.MoveUp();
            EXPECT_EQ(m.selected, c.up[k]);
            EXPECT_EQ(m.arrowY, c.tops[k]);
            // The pointer on the label's middle picks the same entry: the
            // panel's in its middle, a row's right of it.
            const int x = c.up[k] >= Row ? 660 : 400;
            EXPECT_EQ(m.EntryAt(x, 150 + c.tops[k] + 15), c.up[k]);
        }
        // Down goes back the way Up came.
        m.MoveDown();
        EXPECT_EQ(m.selected, c.up[c.up.size() - 2]);
    }
    {
        CMenu m(800, 600);
        m.inGame = true;
        EXPECT_EQ(m.RowLabel(), "Show the move list (L)");
    }
    // The main menu's three keep their places.
    for (int entry = 0; entry < CMenu::MainEntryCount; ++entry)
    {
        EXPECT_EQ(CMenu::ArrowTop(CMenu::MainEntryCount, entry), 60 + 75 * entry);
    }
    // Rows of the other menu are not there.
    CMenu m(800, 600);
    m.Select(Row + 2); // the in-game menu's "Take back"
    EXPECT_EQ(m.selected, 0);
}
