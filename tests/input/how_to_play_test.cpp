// SPDX-License-Identifier: GPL-3.0-or-later
// The "How to play" pages: each drawn on the real board with its text inside
// an 800 x 600 window, every page a picture of its own
// (picture-howto-1.png ... picture-howto-5.png), and the keys, the clicks,
// the main menu's row and the console command that open, page and close
// them without touching the run's match.
#include "app/console_commands.h"
#include "app/match_start.h"
#include "common/frame_timer.h"
#include "common/gl_window.h"
#include "common/match_state.h"
#include "common/settings.h"
#include "input/how_to_play_pages.h"
#include "input/key_dispatch.h"
#include "input/screen_actions.h"
#include "platform/keys.h"
#include "render/frame.h"
#include "support/scene_fixture.h"
#include "ui/how_to_play.h"
#include "ui/menu.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
class HowToPlayTest : public SceneTest
{
  protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        screen->mode = MainMenu;
    }

    Picture DrawPage(int page, const std::string& path)
    {
        ShowHowToPage(page);
        howToPlay.open = true;
        RenderHowToPlayFrame();
        const Picture picture = ReadBackBuffer(mainWindow->width, mainWindow->height);
        if (!path.empty())
        {
            WritePng(path, picture);
        }
        return picture;
    }
};

TEST_F(HowToPlayTest, EveryPageDrawsItsOwnBoardWithItsTextInsideTheWindow)
{
    ASSERT_EQ(mainWindow->width, 800);
    ASSERT_EQ(mainWindow->height, 600);
    const CMatch runMatch = matchSession->Match();
    // With the game's own models, as the menu's row opens them.
    OpenHowToPlay();
    ASSERT_TRUE(howToPlay.open);
    std::vector<Picture> pages;
    for (int page = 0; page < HowToPageCount; ++page)
    {
        SCOPED_TRACE(page);
        pages.push_back(DrawPage(page, "picture-howto-" + std::to_string(page + 1) + ".png"));
        const std::vector<CTextBox>& boxes = HowToTextBoxes();
        // The title, its lines, the two buttons, the page number, the hint.
        ASSERT_GE(boxes.size(), HowToLines(page).size() + 5);
        for (const CTextBox& box : boxes)
        {
            EXPECT_GE(box.left, 0);
            EXPECT_LE(box.right, 800);
            EXPECT_GE(box.top, 0);
            EXPECT_LE(box.bottom, 600);
            EXPECT_LT(box.left, box.right);
        }
        // Text lines never run into each other.
        for (size_t k = 1; k < boxes.size(); ++k)
        {
            if (boxes[k].left == boxes[k - 1].left && boxes[k].top > boxes[k - 1].top)
            {
                EXPECT_GE(boxes[k].top, boxes[k - 1].bottom - 1);
            }
        }
    }
    // Each page shows something of its own, not only other text: the board's
    // middle, where the pieces stand, differs between any two pages.
    for (int a = 0; a < HowToPageCount; ++a)
    {
        for (int b = a + 1; b < HowToPageCount; ++b)
        {
            EXPECT_GT(CountDifferentPixels(pages[a], pages[b]), 2000) << a << " and " << b;
        }
    }
    // The pages' positions are their own: the run's match is untouched.
    EXPECT_TRUE(matchSession->Match() == runMatch);
    CloseHowToPlay();
}

TEST_F(HowToPlayTest, PagesShowWhatTheirTextSays)
{
    // A die's step forward brings another face up, as the first page says.
    ShowHowToPage(static_cast<int>(HowToPage::DieRoll));
    EXPECT_NE(howToPlay.values[0], howToPlay.values[1]);
    EXPECT_TRUE(HowToAnimation().Roll().Active()); // shown over its edge
    // Two segments: the rolling die has turned once, one step short of its end.
    ShowHowToPage(static_cast<int>(HowToPage::TwoSegments));
    EXPECT_EQ(HowToSession().Match().Move().segmentCount, 2);
    EXPECT_LT(howToPlay.values[1], howToPlay.values[0] + 1);
    // The capture: the last step has taken green's die; the match goes on.
    ShowHowToPage(static_cast<int>(HowToPage::Capture));
    EXPECT_TRUE(HowToSession().Match().Piece(GreenSide, 0).captured);
    EXPECT_FALSE(HowToSession().Match().IsOver());
    // The win: red's key on green's key's start.
    ShowHowToPage(static_cast<int>(HowToPage::Winning));
    EXPECT_EQ(HowToSession().Match().Winner(), RedSide);
    EXPECT_EQ(HowToSession().Match().Piece(RedSide, KeyIndex).square, GreenKeyStart);
}

TEST_F(HowToPlayTest, KeysAndClicksPageThroughAndEscClosesToTheMenu)
{
    CMenu shownMenu(800, 600);
    menu = &shownMenu;
    // The main menu's last row opens the pages at the first.
    const int row = CMenu::FirstRowEntry + shownMenu.RowCount() - 1;
    ASSERT_STREQ(shownMenu.RowLabel(shownMenu.RowCount() - 1), HowToMenuLabel);
    shownMenu.Select(row);
    ChooseMenuEntry(row);
    ASSERT_TRUE(howToPlay.open);
    EXPECT_EQ(howToPlay.page, 0);

    struct Press
    {
        int key;
        int page; // after the press
    };
    const Press presses[] = {
        {Key::Left, 0},  {Key::Right, 1}, {Key::Right, 2}, {Key::Left, 1},   {Key::Right, 2},
        {Key::Right, 3}, {Key::Right, 4}, {Key::Right, 4}, {Key::Delete, 4}, {Key::Left, 3},
    };
    for (const Press& press : presses)
    {
        OnKeyDown(press.key, {});
        EXPECT_TRUE(howToPlay.open);
        EXPECT_EQ(howToPlay.page, press.page) << "after key " << press.key;
    }
    EXPECT_EQ(screen->mode, MainMenu);

    // The buttons as drawn answer clicks.
    RenderHowToPlayFrame();
    const CTextBox next = HowToNextButton();
    const CTextBox back = HowToBackButton();
    OnLeftClick((next.left + next.right) / 2, (next.top + next.bottom) / 2);
    EXPECT_EQ(howToPlay.page, 4);
    OnLeftClick((back.left + back.right) / 2, (back.top + back.bottom) / 2);
    OnLeftClick((back.left + back.right) / 2, (back.top + back.bottom) / 2);
    EXPECT_EQ(howToPlay.page, 2);
    OnLeftClick(400, 300); // the board: nothing
    EXPECT_EQ(howToPlay.page, 2);

    OnKeyDown(Key::Escape, {});
    EXPECT_FALSE(howToPlay.open);
    EXPECT_EQ(screen->mode, MainMenu);

    // The console's command opens them from the main menu only.
    ExecuteCommand("howto");
    EXPECT_TRUE(howToPlay.open);
    CloseHowToPlay();
    screen->mode = Playing;
    ExecuteCommand("howto");
    EXPECT_FALSE(howToPlay.open);
    menu = nullptr;
}
// The first start offers the pages on the main menu, in a line of its own
// inside the window, until the player opens them (H here) or starts a game.
TEST_F(HowToPlayTest, TheMainMenuOffersThePagesUntilTheyAreOpened)
{
    CMenu shownMenu(800, 600);
    menu = &shownMenu;
    ASSERT_FALSE(settings.display.howToPlayOffered);
    RenderFrame();
    const CTextBox offer = HowToOfferBox();
    EXPECT_GT(offer.right - offer.left, 100);
    EXPECT_GE(offer.left, 0);
    EXPECT_LE(offer.right, 800);
    EXPECT_GT(offer.top, shownMenu.PanelTop() + shownMenu.PanelPixels()); // below the panel
    EXPECT_LE(offer.bottom, 600);
    const Picture offered = ReadBackBuffer(800, 600);

    OnKeyDown(HowToKey, {});
    EXPECT_TRUE(howToPlay.open);
    EXPECT_TRUE(settings.display.howToPlayOffered);
    OnKeyDown(Key::Escape, {});
    ASSERT_FALSE(howToPlay.open);
    RenderFrame();
    const Picture after = ReadBackBuffer(800, 600);
    // Only the line's band has gone.
    int changed = 0;
    for (int y = 0; y < 600; ++y)
    {
        for (int x = 0; x < 800; ++x)
        {
            const bool inLine = x >= offer.left - 8 && x < offer.right + 8 && y >= offer.top - 4 &&
                                y < offer.bottom + 4;
            const uint8_t* a = offered.At(x, y);
            const uint8_t* b = after.At(x, y);
            const bool differs = a[0] != b[0] || a[1] != b[1] || a[2] != b[2];
            changed += differs ? 1 : 0;
            EXPECT_TRUE(inLine || !differs) << x << ", " << y;
            if (!inLine && differs)
            {
                menu = nullptr;
                return;
            }
        }
    }
    EXPECT_GT(changed, 100);

    // A game started from the menu counts as offered too; one started while
    // the pages show (as the console or the network can) closes them.
    settings.display.howToPlayOffered = false;
    ChooseMenuEntry(1); // "Two players here"
    EXPECT_TRUE(settings.display.howToPlayOffered);
    LeaveToMainMenu();
    ASSERT_EQ(screen->mode, MainMenu);
    OpenHowToPlay();
    ASSERT_TRUE(howToPlay.open);
    StartGame();
    EXPECT_FALSE(howToPlay.open);
    EXPECT_EQ(screen->mode, Playing);
    menu = nullptr;
}
} // namespace
