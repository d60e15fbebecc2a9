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
         {&defaults.network.lobbyDomain, &defaults.network.lobbyServer, &defaults.network.lobbyAccount,
          &defaults.network.lobbyTrustFile, &defaults.network.stunServer, &defaults.network.turnServer})
    {
        EXPECT_TRUE(text->empty());
    }
    EXPECT_EQ(defaults.network.lobbyPort, 0);

    std::vector<std::string> report;
    CSettings read;
    read.network.lobbyDomain = "stale";
    ParseSettingsFile(FormatSettingsFile(defaults), read, report);
    EXPECT_TRUE(report.empty()) << report.front();
    EXPECT_EQ(read.network.lobbyDomain, "");

    CSettings given;
    given.network.lobbyDomain = "party.lan";
    given.network.lobbyServer = "192.168.1.10";
    given.network.lobbyPort = 15222;
    given.network.lobbyAccount = "ann";
    given.network.lobbyTrustFile = "/home/ann/lobby.crt";
    given.network.stunServer = "stun.party.lan:3478";
    given.network.turnServer = "turn.party.lan:3478";
    CSettings back;
    ParseSettingsFile(FormatSettingsFile(given), back, report);
    EXPECT_TRUE(report.empty());
    EXPECT_EQ(back.network.lobbyDomain, given.network.lobbyDomain);
    EXPECT_EQ(back.network.lobbyServer, given.network.lobbyServer);
    EXPECT_EQ(back.network.lobbyPort, given.network.lobbyPort);
    EXPECT_EQ(back.network.lobbyAccount, given.network.lobbyAccount);
    EXPECT_EQ(back.network.lobbyTrustFile, given.network.lobbyTrustFile);
    EXPECT_EQ(back.network.stunServer, given.network.stunServer);
    EXPECT_EQ(back.network.turnServer, given.network.turnServer);
    // No password is among the settings.
    EXPECT_EQ(FormatSettingsFile(given).find("password"), std::string::npos);

    // A port out of range or a control character is refused, the value kept.
    ParseSettingsFile("lobby_port = 70000\nlobby_domain = a\tb\n", back, report);
    EXPECT_EQ(report.size(), 2u);
    EXPECT_EQ(back.network.lobbyPort, 15222);
    EXPECT_EQ(back.network.lobbyDomain, "party.lan");
}
