// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/console.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
// Checks the console panel without drawing: its starting values, size limits, open and close
// slide, line editing and the hand-over of typed text. Each test builds its own panel, most
// through this helper with an 800 by 300 rectangle at the origin, then sets public fields directly
// to reach a state without playing through the steps before it. The submit test alone uses the
// file-scope string, which its handler fills.
CConsole MakePanel()
{
    return CConsole(0, 0, 800, 300, 230, 230, 230, 60, 140, 60);
}

std::string received;
void Record(std::string text)
{
    received = text;
}
} // namespace

TEST(Console, StartsClosedWithAnEmptyLineOnItsOwnLines)
{
    // Width 7 and height 8 lie below the minimum of thirty, so a constructor that clamped would
    // fail here.
    CConsole panel(5, 6, 7, 8, 230, 230, 230, 60, 140, 60);
    EXPECT_EQ(panel.state, Closed);
    EXPECT_EQ(panel.progress, 0.0f);
    EXPECT_FLOAT_EQ(panel.slideTime, 0.3f);
    EXPECT_EQ(panel.inputLine, ":> _");
    EXPECT_EQ(panel.lines, &panel.ownLines);
    EXPECT_EQ(panel.onEnter, nullptr);
    // The fourth component is no constructor argument; the panel supplies 220 itself.
    const uint8_t background[4] = {60, 140, 60, 220};
    EXPECT_TRUE(std::equal(background, background + 4, panel.backgroundColour));
    // The constructor keeps the rectangle as given; only SetGeometry clamps.
    EXPECT_EQ(panel.width, 7);
    EXPECT_EQ(panel.height, 8);
}

TEST(Console, SetGeometryRaisesWidthAndHeightToThirty)
{
    struct Case
    {
        int width, height, wantWidth, wantHeight;
    };
    // 29 and 30 sit on either side of the limit, and {5, 400} shows that each dimension is raised
    // on its own.
    const Case cases[] = {
        {800, 300, 800, 300}, {29, 29, 30, 30},  {30, 30, 30, 30},
        {0, -5, 30, 30},      {5, 400, 30, 400},
    };
    CConsole panel = MakePanel();
    for (const Case& c : cases)
    {
        panel.SetGeometry(11, 12, c.width, c.height);
        EXPECT_EQ(panel.top, 11);
        EXPECT_EQ(panel.left, 12);
        EXPECT_EQ(panel.width, c.wantWidth) << c.width;
        EXPECT_EQ(panel.height, c.wantHeight) << c.height;
    }
}

TEST(Console, ToggleSlidesAndToggleInstantSwitchesAndBothIgnoreASlidingPanel)
{
    struct Case
    {
        ConsoleState from;
        float progress;
        bool instant;
        ConsoleState to;
        float wantProgress;
    };
    // The odd starting progress values show who writes the field: Toggle restarts a slide from its
    // end, so Closed at 0.7 becomes Opening at 0, while ToggleInstant changes the state and leaves
    // progress as it was.
    const Case cases[] = {
        {Closed, 0.7f, false, Opening, 0.0f},  {Open, 0.2f, false, Closing, 1.0f},
        {Opening, 0.4f, false, Opening, 0.4f}, {Closing, 0.4f, false, Closing, 0.4f},
        {Closed, 0.0f, true, Open, 0.0f},      {Open, 1.0f, true, Closed, 1.0f},
        {Opening, 0.4f, true, Opening, 0.4f},  {Closing, 0.4f, true, Closing, 0.4f},
    };
    for (const Case& c : cases)
    {
        CConsole panel = MakePanel();
        panel.state = c.from;
        panel.progress = c.progress;
        if (c.instant)
        {
            panel.ToggleInstant();
        }
        else
        {
            panel.Toggle();
        }
        EXPECT_EQ(panel.state, c.to) << c.from << " instant " << c.instant;
        EXPECT_EQ(panel.progress, c.wantProgress) << c.from << " instant " << c.instant;
    }
}

TEST(Console, SecondToggleWhileOpeningIsIgnoredAndTheSlideTakesItsTime)
{
    CConsole panel = MakePanel();
    int32_t bottom = 0;
    panel.Toggle();
    ASSERT_TRUE(panel.AdvanceSlide(0.15f, &bottom));
    EXPECT_EQ(bottom, 150); // half of 300 after half of 0.3 s
    panel.Toggle();
    EXPECT_EQ(panel.state, Opening);
    // 0.25 s of the 0.3 s have now passed, so the panel is still opening; the next step makes 0.35
    // s and progress must stop at 1.
    ASSERT_TRUE(panel.AdvanceSlide(0.1f, &bottom));
    EXPECT_EQ(panel.state, Opening);
    // The frame that reaches the end is drawn at full height.
    ASSERT_TRUE(panel.AdvanceSlide(0.1f, &bottom));
    EXPECT_EQ(panel.state, Open);
    EXPECT_EQ(panel.progress, 1.0f);
    EXPECT_EQ(bottom, 300);
}

TEST(Console, ClosingPanelIsNotDrawnInTheFrameThatClosesIt)
{
    CConsole panel = MakePanel();
    panel.top = 100;
    panel.state = Open;
    panel.Toggle();
    int32_t bottom = 0;
    // 0.06 s is a fifth of the slide, so progress falls from 1 to 0.8 and 240 of the 300 pixels
    // remain, measured from the panel's top.
    ASSERT_TRUE(panel.AdvanceSlide(0.06f, &bottom));
    EXPECT_EQ(bottom, 100 + 240);
    EXPECT_FALSE(panel.AdvanceSlide(0.3f, &bottom));
    EXPECT_EQ(panel.state, Closed);
    EXPECT_EQ(panel.progress, 0.0f);
}

TEST(Console, TypingStopsAtFiftyOneCharactersAndSkipsKeysWithoutOneCharacter)
{
    CConsole panel = MakePanel();
    panel.TypeChar('a', 0);
    // The second argument is the number of characters the key produced; 0 and 2 are both skipped.
    panel.TypeChar('b', 2);
    EXPECT_EQ(panel.inputLine, ":> _");
    // One key more than fits: the full line is 3 prompt characters, 51 typed ones and the cursor,
    // 55 in all, so the final 'z' is dropped.
    for (int i = 0; i < 52; ++i)
    {
        panel.TypeChar(static_cast<char>('a' + i % 26), 1);
    }
    EXPECT_EQ(panel.inputLine.size(), 55u);
    EXPECT_EQ(panel.TypedText(),
              std::string("abcdefghijklmnopqrstuvwxyz") + "abcdefghijklmnopqrstuvwxy");
    EXPECT_EQ(panel.inputLine.back(), '_');
    // Removing the last 'y' makes room for one more character, which lands after the 'x' and
    // before the cursor.
    panel.Backspace();
    panel.TypeChar('!', 1);
    EXPECT_EQ(panel.inputLine.substr(panel.inputLine.size() - 3), "x!_");
}

TEST(Console, BackspaceRemovesTheLastTypedCharacterAndLeavesAnEmptyLineAlone)
{
    CConsole panel = MakePanel();
    panel.Backspace();
    EXPECT_EQ(panel.inputLine, ":> _");
    panel.TypeChar('o', 1);
    panel.TypeChar('k', 1);
    panel.Backspace();
    EXPECT_EQ(panel.inputLine, ":> o_");
    panel.Backspace();
    // Only the prompt and cursor are left by now, and this press must not eat into them.
    panel.Backspace();
    EXPECT_EQ(panel.inputLine, ":> _");
}

TEST(Console, SubmitHandsOverTheTypedTextAndLeavesTheLineToTheHandler)
{
    CConsole panel = MakePanel();
    panel.TypeChar('h', 1);
    panel.TypeChar('i', 1);
    panel.Submit(); // no handler: nothing happens
    panel.onEnter = Record;
    received = "unset";
    panel.Submit();
    EXPECT_EQ(received, "hi");
    EXPECT_EQ(panel.inputLine, ":> hi_");
    // The handler did not clear the line, so the test does. As received still holds "hi", the
    // empty result below proves that an empty line is submitted too.
    panel.ResetInput();
    panel.Submit();
    EXPECT_EQ(received, "");
}
