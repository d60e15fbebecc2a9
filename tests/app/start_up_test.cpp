// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/console_commands.h"
#include "app/entry.h"
#include "app/window_proc.h"
#include "common/log.h"
#include "common/net_status.h"
#include "platform/keys.h"
#include "platform/sys_events.h"
#include "ui/console.h"
#include "ui/menu.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace
{
// Hands a size message straight to the window procedure, so the panels are laid out before the
// call returns and the checks can follow at once.
void Size(int width, int height)
{
    SysMessage message;
    message.type = SysMessageType::Size;
    message.a = width;
    message.b = height;
    MainWndProc(message);
}

// Compares only as many channels as the list holds, so a list of three leaves a fourth channel
// unchecked. The array must have at least that many bytes.
bool Colours(const uint8_t* have, std::initializer_list<int> want)
{
    return std::equal(want.begin(), want.end(), have);
}
} // namespace

// Needs the display the tests run under: start-up opens the real window.
TEST(StartUp, PanelsAndMenuAreMadeForTheWindowAndFollowItsSize)
{
    Initialise();
    ASSERT_NE(console, nullptr);
    ASSERT_NE(chatBox, nullptr);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ((std::vector<int>{console->top, console->left, console->width, console->height}),
              (std::vector<int>{0, 0, 800, 300}));
    EXPECT_TRUE(Colours(console->colour, {30, 230, 30}));
    EXPECT_TRUE(Colours(console->backgroundColour, {30, 30, 30, 220}));
    EXPECT_EQ(console->lines, messageLog);
    EXPECT_EQ(console->onEnter, ExecuteCommand);
    EXPECT_EQ((std::vector<int>{chatBox->top, chatBox->left, chatBox->width, chatBox->height}),
              (std::vector<int>{440, 10, 500, 150}));
    EXPECT_TRUE(Colours(chatBox->colour, {30, 230, 30}));
    EXPECT_TRUE(Colours(chatBox->backgroundColour, {255, 255, 255, 50}));
    EXPECT_EQ(chatBox->lines, &netStatus.chatLines);
    EXPECT_EQ(chatBox->onEnter, SendChatLine);
    EXPECT_EQ(menu->width, 800);
    EXPECT_EQ(menu->height, 600);

    // The odd height shows the rounding: the console takes half of 701, cut down to 350. The chat
    // box keeps its size and stays 160 above the bottom edge, so its top moves from 600 - 160 =
    // 440 to 701 - 160 = 541.
    Size(1000, 701);
    EXPECT_EQ((std::vector<int>{console->top, console->left, console->width, console->height}),
              (std::vector<int>{0, 0, 1000, 350}));
    EXPECT_EQ((std::vector<int>{chatBox->top, chatBox->left, chatBox->width, chatBox->height}),
              (std::vector<int>{541, 10, 500, 150}));
    EXPECT_EQ(menu->width, 1000);
    EXPECT_EQ(menu->height, 701);
    // Half of 10 would be 5, but neither console dimension drops below 30.
    Size(20, 10);
    EXPECT_EQ(console->width, 30);
    EXPECT_EQ(console->height, 30);

    // Key presses reach the key handler with their typed character.
    SysMessage key;
    key.type = SysMessageType::KeyDown;
    key.a = Key::Console;
    MainWndProc(key);
    EXPECT_EQ(console->state, Opening);
    // Set by hand so that the next key is typed into the console without waiting for it to finish
    // opening.
    console->state = Open;
    // Key code and character differ on purpose: the q in the input line can only have come from
    // the character.
    key.a = Key::A;
    key.character = 'q';
    key.characterCount = 1;
    MainWndProc(key);
    EXPECT_EQ(console->inputLine, ":> q_");

    Shutdown();
    EXPECT_EQ(console, nullptr);
    EXPECT_EQ(chatBox, nullptr);
    EXPECT_EQ(menu, nullptr);
}
