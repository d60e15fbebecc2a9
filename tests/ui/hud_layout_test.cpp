// SPDX-License-Identifier: GPL-3.0-or-later
// The HUD's geometry without GL: the overlap test it lays out by, and the
// status lines it shows.
#include "ui/hud_layout.h"

#include "common/match_state.h"
#include "common/settings.h"
#include "support/match_steps.h"
#include "ui/feedback.h"
#include "ui/hud.h"
#include "ui/hud_lines.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

TEST(HudLayout, RectanglesAndAnOutlineOverlapOnlyWhenTheyShareArea)
{
    // A diamond around (100, 100) reaching 50 pixels out.
    const std::vector<ScreenPoint> diamond =
        ConvexHull({{100, 50}, {150, 100}, {100, 150}, {50, 100}});
    ASSERT_EQ(diamond.size(), 4u);
    struct Case
    {
        const char* what;
        HudRect rect;
        bool overlaps;
    };
    // Rectangles are given as left, right, top, bottom. A point is inside the diamond when its x
    // and y distances from 100 add up to less than 50. The corner case comes no nearer than (70,
    // 70), 30 + 30 = 60, so a test of bounding boxes alone would get it wrong. The edge case has
    // (120, 90) inside, at 30, and (140, 60) outside, at 80.
    const Case cases[] = {
        {"far away", {300, 400, 300, 400}, false},
        {"inside the diamond", {95, 105, 95, 105}, true},
        {"around the whole diamond", {0, 200, 0, 200}, true},
        {"in the corner of the bounding box only", {50, 70, 50, 70}, false},
        {"touching the top point", {90, 110, 30, 50}, false},
        {"across one edge", {120, 140, 60, 90}, true},
        {"empty", {100, 100, 100, 100}, false},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(Overlaps(c.rect, diamond), c.overlaps) << c.what;
    }
}

// At every size the panels keep the pictures' shape and shrink only as far
// as the board asks: a wide window gives them their full size.
TEST(HudLayout, PanelsShrinkOnlyAsFarAsTheBoardAsks)
{
    const HudLayout small = ComputeHudLayout(640, 480);
    const HudLayout wide = ComputeHudLayout(1920, 1080);
    EXPECT_LT(small.panelScale, 1.0f);
    EXPECT_GT(small.panelScale, 0.3f);
    EXPECT_FLOAT_EQ(wide.panelScale, 1.0f);
    EXPECT_EQ(wide.redPanel.right - wide.redPanel.left, 300);
    EXPECT_LE(small.textSize, wide.textSize);
    // Strict comparisons: the turn line's area must leave a gap to the panel on either side, even
    // in the smallest window tried here.
    EXPECT_LT(small.turnArea.right, small.greenPanel.left);
    EXPECT_GT(small.turnArea.left, small.redPanel.right);
}

namespace
{
// The HUD's lines read the run's match: a new one at one computer, a
// person on each side, in play.
class StatusLines : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        NewMatch();
        feedback.Clear();
    }
    void TearDown() override
    {
        settings = saved;
        feedback.Clear();
        NewMatch();
        screen = CScreenState{};
    }
    static void NewMatch()
    {
        settings.networkGame = false;
        settings.redIsLocal = true;
        settings.greenIsLocal = true;
        matchSession = CMatchSession{};
        screen.mode = Playing;
    }
    // Steps in red's view, each after the roll before it has ended.
    static void StepAll(std::initializer_list<StepDir> dirs)
    {
        for (StepDir d : dirs)
        {
            matchSession.RollFinished();
            ASSERT_EQ(StepPiece(d), StepAllowed) << d;
        }
    }
    const CSettings saved = settings;
};
} // namespace

TEST_F(StatusLines, SayWhatTheMoveHasLeftAndWhyAPressDidNothing)
{
    EXPECT_EQ(HudStatusLines(), std::vector<std::string>{"Click a die to select it"});

    ASSERT_EQ(SelectPiece(3), StepAllowed); // shows 6
    EXPECT_EQ(HudStatusLines(), std::vector<std::string>{"Die 4 selected - 6 moves left"});
    StepAll({NextRow});
    EXPECT_EQ(HudStatusLines(), std::vector<std::string>{"Die 4 selected - 5 moves left, may turn once"});
    StepAll({NextColumn, NextColumn, NextColumn, NextColumn});
    EXPECT_EQ(HudStatusLines(), std::vector<std::string>{"Die 4 selected - 1 move left, no turn left"});

    feedback.Refuse(RefusedThirdSegment);
    EXPECT_EQ(HudStatusLines(),
              (std::vector<std::string>{"Die 4 selected - 1 move left, no turn left",
                                        "A move may turn only once"}));
    ReplaceMatch([](CMatch& match) { match.SetWinner(RedSide); });
    EXPECT_TRUE(HudStatusLines().empty());
}

TEST_F(StatusLines, TurnLineNamesThePlayerAndInANetworkGameSaysWhose)
{
    settings.playerNames[GreenSide] = "Brunhilde";
    ReplaceMatch([](CMatch& match) { match.SetSideToMove(GreenSide); });
    EXPECT_EQ(CHud::TurnText(), "Brunhilde to move");
    // A network game in which red is played here.
    settings.networkGame = true;
    settings.redIsLocal = true;
    settings.greenIsLocal = false;
    matchSession.Begin(CMatch::Starting(GreenSide), Person, Person, true, false);
    EXPECT_EQ(CHud::TurnText(), "Brunhilde's move");
    // The other player's turn asks nothing of this one.
    EXPECT_TRUE(HudStatusLines().empty());
    ReplaceMatch([](CMatch& match) { match.SetSideToMove(RedSide); });
    EXPECT_EQ(CHud::TurnText(), "Your move");
    EXPECT_EQ(CHud::MovesLeftText(1), "1 move left");
    EXPECT_EQ(CHud::MovesLeftText(2), "2 moves left");
}

// The chat panel has a place of its own at every window size the HUD is
// tried at: off the board from either side's view (the outline is the same)
// and clear of the panels, the turn line and the status lines.
TEST(HudLayout, TheChatAreaMissesTheBoardAndEveryOtherPart)
{
    for (const auto& [w, h] :
         {std::pair{640, 480}, {800, 600}, {1024, 768}, {800, 1000}, {1280, 600}, {1920, 1080}})
    {
        const HudLayout layout = ComputeHudLayout(w, h);
        const HudRect& chat = layout.chatArea;
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h) + ": chat " +
                     std::to_string(chat.left) + "," + std::to_string(chat.top) + " to " +
                     std::to_string(chat.right) + "," + std::to_string(chat.bottom));
        EXPECT_GE(chat.right - chat.left, 100);
        EXPECT_GE(chat.bottom - chat.top, 40);
        EXPECT_FALSE(Overlaps(chat, BoardOutline({-52.0f, 62.0f, 0.0f}, w, h)));
        EXPECT_FALSE(Overlaps(chat, BoardOutline({52.0f, 62.0f, 0.0f}, w, h)));
        for (const HudRect& other :
             {layout.redPanel, layout.greenPanel, layout.turnArea, layout.statusArea})
        {
            const bool apart = chat.right <= other.left || other.right <= chat.left ||
                               chat.bottom <= other.top || other.bottom <= chat.top;
            EXPECT_TRUE(apart) << other.left << "," << other.top << " to " << other.right << ","
                               << other.bottom;
        }
    }
}

TEST(HudTexts, NameEachPieceOfASide)
{
    const std::pair<int, const char*> cases[] = {
        {0, "Die 1"}, {3, "Die 4"}, {KeyIndex, "Key"}, {5, "Die 5"}, {8, "Die 8"}};
    for (const auto& [index, text] : cases)
    {
        EXPECT_EQ(CHud::PieceText(index), text) << index;
    }
}

TEST_F(StatusLines, ASideTheComputerPlaysHereIsNamedWithItsStrength)
{
    settings.playerNames[GreenSide] = "Brunhilde";
    struct Case
    {
        SidePlayer green;
        const char* turn;
        const char* strength;
    };
    const Case cases[] = {{ComputerEasy, "Computer (Easy) to move", "Easy"},
                          {ComputerMedium, "Computer (Medium) to move", "Medium"},
                          {ComputerHard, "Computer (Hard) to move", "Hard"},
                          {Person, "Brunhilde to move", ""}};
    for (const Case& c : cases)
    {
        matchSession.Begin(CMatch::Starting(GreenSide), Person, c.green, true, true);
        EXPECT_EQ(CHud::TurnText(), c.turn);
        EXPECT_EQ(CHud::TurnNote(), ""); // no search runs
        EXPECT_EQ(CHud::StrengthText(GreenSide), c.strength);
        EXPECT_EQ(CHud::StrengthText(RedSide), "");
        // The computer's turn asks nothing of the person.
        EXPECT_EQ(HudStatusLines().empty(), c.green != Person);
    }
    // A remote player is named, whoever plays it there.
    settings.networkGame = true;
    settings.redIsLocal = true;
    settings.greenIsLocal = false;
    matchSession.Begin(CMatch::Starting(GreenSide), Person, ComputerHard, true, false);
    EXPECT_EQ(CHud::TurnText(), "Brunhilde's move");
    EXPECT_EQ(CHud::StrengthText(GreenSide), "");
}
