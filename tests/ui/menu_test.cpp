// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/menu.h"

#include <gtest/gtest.h>

TEST(Menu, StartsOnTheFirstEntryOutsideAGame)
{
    const CMenu m(800, 600);
    EXPECT_EQ(m.width, 800);
    EXPECT_EQ(m.height, 600);
    EXPECT_EQ(m.selected, 0);
    EXPECT_EQ(m.arrowY, 60);
    EXPECT_FALSE(m.inGame);
}

TEST(Menu, UpAndDownWrapAroundTheThreeEntriesWithTheArrow)
{
    CMenu m(800, 600);
    const int upSelected[] = {2, 1, 0, 2};
    for (const int want : upSelected)
    {
        m.MoveUp();
        EXPECT_EQ(m.selected, want);
        EXPECT_EQ(m.arrowY, 60 + 75 * want);
    }
    const int downSelected[] = {0, 1, 2, 0};
    for (const int want : downSelected)
    {
        m.MoveDown();
        EXPECT_EQ(m.selected, want);
        EXPECT_EQ(m.arrowY, 60 + 75 * want);
    }
}

TEST(Menu, TheInGameMenuWrapsAroundItsFourEntriesAndTheMoveListRow)
{
    CMenu m(800, 600);
    m.inGame = true;
    m.Select(0);
    // The move list's row above the panel comes between the last and the first.
    const int row = CMenu::ResumeEntry;
    const auto top = [](int entry)
    {
        const int tops[] = {51, 107, 163, 219};
        return entry == CMenu::ResumeEntry ? 60 - 75 : tops[entry];
    };
    EXPECT_EQ(m.arrowY, top(0));
    for (const int want : {row, 3, 2, 1, 0, row})
    {
        m.MoveUp();
        EXPECT_EQ(m.selected, want);
        EXPECT_EQ(m.arrowY, top(want));
    }
    m.MoveDown();
    EXPECT_EQ(m.selected, 0);
    for (int entry : {0, 1, 2, 3, row})
    {
        EXPECT_EQ(m.EntryAt(400, 150 + top(entry) + 15), entry);
    }
    EXPECT_EQ(m.RowLabel(), "Show the move list (L)");
    // The main menu's three keep their places.
    for (int entry = 0; entry < CMenu::MainEntryCount; ++entry)
    {
        EXPECT_EQ(CMenu::ArrowTop(CMenu::MainEntryCount, entry), 60 + 75 * entry);
    }
}
