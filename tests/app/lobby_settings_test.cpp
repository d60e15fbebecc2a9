// SPDX-License-Identifier: GPL-3.0-or-later
// The lobby's and the STUN/TURN servers' settings: empty by default (the
// game names no server of its own), remembered as typed, and an empty one
// reads back without a complaint.
#include "app/settings_file.h"
#include "common/settings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(LobbySettings, EmptyByDefaultAndRememberedAsGiven)
{
    const CSettings defaults;
    for (const std::string* text :
         {&defaults.lobbyDomain, &defaults.lobbyServer, &defaults.lobbyAccount,
          &defaults.lobbyTrustFile, &defaults.stunServer, &defaults.turnServer})
    {
        EXPECT_TRUE(text->empty());
    }
    EXPECT_EQ(defaults.lobbyPort, 0);

    std::vector<std::string> report;
    CSettings read;
    read.lobbyDomain = "stale";
    ParseSettingsFile(FormatSettingsFile(defaults), read, report);
    EXPECT_TRUE(report.empty()) << report.front();
    EXPECT_EQ(read.lobbyDomain, "");

    CSettings given;
    given.lobbyDomain = "party.lan";
    given.lobbyServer = "192.168.1.10";
    given.lobbyPort = 15222;
    given.lobbyAccount = "ann";
    given.lobbyTrustFile = "/home/ann/lobby.crt";
    given.stunServer = "stun.party.lan:3478";
    given.turnServer = "turn.party.lan:3478";
    CSettings back;
    ParseSettingsFile(FormatSettingsFile(given), back, report);
    EXPECT_TRUE(report.empty());
    EXPECT_EQ(back.lobbyDomain, given.lobbyDomain);
    EXPECT_EQ(back.lobbyServer, given.lobbyServer);
    EXPECT_EQ(back.lobbyPort, given.lobbyPort);
    EXPECT_EQ(back.lobbyAccount, given.lobbyAccount);
    EXPECT_EQ(back.lobbyTrustFile, given.lobbyTrustFile);
    EXPECT_EQ(back.stunServer, given.stunServer);
    EXPECT_EQ(back.turnServer, given.turnServer);
    // No password is among the settings.
    EXPECT_EQ(FormatSettingsFile(given).find("password"), std::string::npos);

    // A port out of range or a control character is refused, the value kept.
    ParseSettingsFile("lobby_port = 70000\nlobby_domain = a\tb\n", back, report);
    EXPECT_EQ(report.size(), 2u);
    EXPECT_EQ(back.lobbyPort, 15222);
    EXPECT_EQ(back.lobbyDomain, "party.lan");
}
