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

TEST(Menu, TheInGameMenuWrapsAroundItsFourEntriesRoundThePanelsMiddle)
{
    CMenu m(800, 600);
    m.inGame = true;
    m.Select(0);
    const int tops[] = {51, 107, 163, 219};
    EXPECT_EQ(m.arrowY, tops[0]);
    for (const int want : {3, 2, 1, 0, 3})
    {
        m.MoveUp();
        EXPECT_EQ(m.selected, want);
        EXPECT_EQ(m.arrowY, tops[want]);
    }
    for (int entry = 0; entry < CMenu::InGameEntryCount; ++entry)
    {
        EXPECT_EQ(m.EntryAt(400, 150 + tops[entry] + 15), entry);
    }
    // The main menu's three keep their places.
    for (int entry = 0; entry < CMenu::MainEntryCount; ++entry)
    {
        EXPECT_EQ(CMenu::ArrowTop(CMenu::MainEntryCount, entry), 60 + 75 * entry);
    }
}
