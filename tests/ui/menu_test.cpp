// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/menu.h"

#include <gtest/gtest.h>

#include <vector>

// The main menu's five entries round the panel's middle, 46 pixels apart.
constexpr int MainTops[CMenu::MainEntryCount] = {43, 89, 135, 181, 227};

TEST(Menu, StartsOnTheFirstEntryOutsideAGame)
{
    const CMenu m(800, 600);
    EXPECT_EQ(m.width, 800);
    EXPECT_EQ(m.height, 600);
    EXPECT_EQ(m.selected, 0);
    EXPECT_EQ(m.arrowY, MainTops[0]);
    EXPECT_FALSE(m.inGame);
    EXPECT_EQ(m.page, CMenu::MainPage);
}

// Up and Down go round the panel's entries and the rows beside it, the
// arrow beside each: the main menu's five entries and its three rows, the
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
        {false,
         {Row + 2, Row + 1, Row, 4, 3, 2, 1, 0, Row + 2},
         {169, 135, 101, MainTops[4], MainTops[3], MainTops[2], MainTops[1], MainTops[0], 169}},
        {true,
         {CMenu::ResumeEntry, Row + 4, Row + 3, Row + 2, Row + 1, Row, 3, 2, 1, 0},
         {CMenu::ResumeArrowTop, 203, 169, 135, 101, 67, 219, 163, 107, 51}},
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
            const int x = m.IsRow(c.up[k]) ? 660 : 400;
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
    for (int entry = 0; entry < CMenu::MainEntryCount; ++entry)
    {
        EXPECT_EQ(CMenu::ArrowTop(CMenu::MainEntryCount, entry), MainTops[entry]);
    }
    // Rows of the other menu are not there, nor on the main menu's other pages.
    CMenu m(800, 600);
    m.Select(Row + 3); // the in-game menu's "Offer a draw"
    EXPECT_EQ(m.selected, 0);
    m.ShowPage(CMenu::StrengthPage);
    EXPECT_EQ(m.RowCount(), 0);
}

// Each page has its own entries, the arrow and the pointer following them;
// the resume row belongs to the first page alone.
TEST(Menu, EachPageWrapsAroundItsOwnEntries)
{
    struct Case
    {
        int32_t page;
        int32_t entries;
    };
    for (const Case c : {Case{CMenu::StrengthPage, CMenu::StrengthEntryCount},
                         Case{CMenu::NetworkPage, CMenu::NetworkEntryCount}})
    {
        SCOPED_TRACE(c.page);
        CMenu m(800, 600);
        m.resumeLabel = "Resume: Ada against Bob, move 3";
        m.page = c.page;
        m.Select(0);
        EXPECT_FALSE(m.HasResume());
        EXPECT_EQ(m.Entries(), c.entries);
        m.MoveUp();
        EXPECT_EQ(m.selected, c.entries - 1);
        m.MoveDown();
        EXPECT_EQ(m.selected, 0);
        for (int entry = 0; entry < c.entries; ++entry)
        {
            const int top = CMenu::ArrowTop(c.entries, entry);
            EXPECT_EQ(m.EntryAt(400, 150 + top + 15), entry);
            m.Select(entry);
            EXPECT_EQ(m.arrowY, top);
        }
        m.Select(CMenu::ResumeEntry);
        EXPECT_EQ(m.selected, c.entries - 1) << "no resume row on a page";
    }
}

// The menus grow with the window's height: a 3840 x 2160 window shows the
// panel, its entries and the resume row at the same share of its height as
// a 1280 x 720 one, and no smaller than at 600 pixels high.
TEST(Menu, TheMenuScalesWithTheWindowsHeight)
{
    const CMenu small(1280, 720);
    const CMenu large(3840, 2160);
    EXPECT_FLOAT_EQ(small.Scale(), 1.2f);
    EXPECT_FLOAT_EQ(large.Scale(), 3.6f);
    EXPECT_FLOAT_EQ(CMenu(800, 600).Scale(), 1.0f);
    EXPECT_FLOAT_EQ(CMenu(1024, 500).Scale(), 1.0f);
    EXPECT_EQ(small.PanelPixels(), 360);
    EXPECT_EQ(large.PanelPixels(), 3 * small.PanelPixels());
    EXPECT_EQ(large.PanelLeft(), 3 * small.PanelLeft());
    EXPECT_EQ(large.PanelTop(), 3 * small.PanelTop());
    // Every entry answers at three times the place, and not beside it.
    for (int entry = 0; entry < CMenu::MainEntryCount; ++entry)
    {
        const int y = small.PanelTop() +
                      static_cast<int>((CMenu::ArrowTop(CMenu::MainEntryCount, entry) + 15) * 1.2f);
        const int x = small.PanelLeft() + small.PanelPixels() / 2;
        EXPECT_EQ(small.EntryAt(x, y), entry);
        EXPECT_EQ(large.EntryAt(3 * x, 3 * y), entry);
    }
    EXPECT_EQ(large.EntryAt(large.PanelLeft() + 10, large.PanelTop() + large.PanelPixels() / 2), -1)
        << "inside the frame's inset";
}
