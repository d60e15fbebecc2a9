// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/settings.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

// Pins the values a fresh settings record starts with, then how its string accessors treat copies
// and side indexes. Each test builds its own record, so no change made in one reaches another.
TEST(Settings, Defaults)
{
    const CSettings fresh;
    EXPECT_EQ(fresh.display.screenWidth, 800);
    EXPECT_EQ(fresh.display.screenHeight, 600);
    // The GL filter names are plain int literals; the cast makes both sides of the comparison
    // unsigned.
    EXPECT_EQ(fresh.display.minFilter, static_cast<uint32_t>(GL_LINEAR_MIPMAP_LINEAR));
    EXPECT_EQ(fresh.display.magFilter, static_cast<uint32_t>(GL_LINEAR));
    EXPECT_FALSE(fresh.network.networkGame);
    EXPECT_TRUE(fresh.network.hostGame);
    EXPECT_TRUE(fresh.players.redIsLocal);
    EXPECT_TRUE(fresh.players.greenIsLocal);
    EXPECT_EQ(fresh.players.firstPlayer, 0);
    EXPECT_EQ(fresh.graphics.shaderMode, 0);
    EXPECT_FALSE(fresh.graphics.shadows);
    EXPECT_FALSE(fresh.graphics.reflections);
    EXPECT_FALSE(fresh.display.fullscreen);
    EXPECT_FALSE(fresh.graphics.glExtensions);
    EXPECT_EQ(fresh.network.port, 7777);
    EXPECT_EQ(fresh.GetIPAddress(), "127.0.0.1");
    EXPECT_EQ(fresh.GetPlayerName(0), "Player1");
    EXPECT_EQ(fresh.GetPlayerName(1), "Player2");
    EXPECT_EQ(fresh.GetAvatarFile(0), "Avatars/tolvane.tga");
    EXPECT_EQ(fresh.GetAvatarFile(1), "Avatars/quirro.tga");
}

TEST(Settings, GettersReturnCopies)
{
    CSettings record;
    std::string name = record.GetPlayerName(1);
    // Changing the returned string must leave the record alone; only the setters below alter what
    // later getters return.
    name = "Changed";
    EXPECT_EQ(record.GetPlayerName(1), "Player2");
    record.SetPlayerName(1, "Mira");
    record.SetAvatarFile(0, "Avatars/mine.tga");
    record.SetIPAddress("example.org");
    EXPECT_EQ(record.GetPlayerName(1), "Mira");
    EXPECT_EQ(record.GetAvatarFile(0), "Avatars/mine.tga");
    EXPECT_EQ(record.GetIPAddress(), "example.org");
}

TEST(Settings, SideIndexOutsideRangeIsHarmless)
{
    CSettings record;
    // Sides are 0 and 1. A write to 2 or -1 is dropped without touching either neighbour, and
    // reading side 2 gives an empty string.
    record.SetPlayerName(2, "Nobody");
    record.SetPlayerName(-1, "Nobody");
    EXPECT_EQ(record.GetPlayerName(2), "");
    EXPECT_EQ(record.GetPlayerName(0), "Player1");
    EXPECT_EQ(record.GetPlayerName(1), "Player2");
}
