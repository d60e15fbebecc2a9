// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/command_line.h"
#include "app/settings_file.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

namespace
{
// Turns short argument lists into a CommandLine and checks either that result or the settings it
// leaves. Parse puts a program name in front, as a real argv has, and no null pointer ends the
// array, so the count alone bounds it. Applied goes one step further: it expects the line to parse
// as Run, then lets ApplyCommandLine change its own copy of a starting record. Options that depend
// on the remembered side start from NetworkGameAsGreen or from the defaults, where red is local.
CommandLine Parse(std::initializer_list<const char*> arguments)
{
    std::vector<const char*> argv = {"valdoran3d"};
    argv.insert(argv.end(), arguments);
    return ParseCommandLine(static_cast<int>(argv.size()), argv.data());
}

// The settings an option line leaves, starting from `record`.
CSettings Applied(std::initializer_list<const char*> arguments, CSettings record = CSettings())
{
    const CommandLine line = Parse(arguments);
    // EXPECT rather than ASSERT, since ASSERT cannot be used in a function that returns a value;
    // after a failure the settings are still applied and returned.
    EXPECT_EQ(line.action, CommandAction::Run) << line.error;
    ApplyCommandLine(line, record);
    return record;
}

// A record with green as the one local side, the opposite of the default, so a test can tell a
// remembered side from a default one.
CSettings NetworkGameAsGreen()
{
    CSettings record;
    record.networkGame = true;
    record.redIsLocal = false;
    record.greenIsLocal = true;
    return record;
}
} // namespace

TEST(CommandLine, NoArgumentsChangeNothing)
{
    const CommandLine line = Parse({});
    EXPECT_EQ(line.action, CommandAction::Run);
    EXPECT_FALSE(line.showDisplayDialog);
    EXPECT_TRUE(line.logFile.empty());
    // Comparing the two file texts checks the saved settings in one go, without naming each field
    // here.
    EXPECT_EQ(FormatSettingsFile(Applied({})), FormatSettingsFile(CSettings()));
}

TEST(CommandLine, HelpAndVersionWinOverRunningAndHelpOverVersion)
{
    EXPECT_EQ(Parse({"--help"}).action, CommandAction::Help);
    EXPECT_EQ(Parse({"--version"}).action, CommandAction::Version);
    EXPECT_EQ(Parse({"--version", "--help"}).action, CommandAction::Help);
    EXPECT_EQ(Parse({"--help", "--version"}).action, CommandAction::Help);
    EXPECT_EQ(Parse({"--windowed", "--version"}).action, CommandAction::Version);
    EXPECT_NE(UsageText().find("--join ADDRESS[:PORT]"), std::string::npos);
    // rfind from position 0 can match only at the very start, so this tests for a prefix.
    EXPECT_EQ(VersionText().rfind("Valdoran3D ", 0), 0u);
}

TEST(CommandLine, DisplayOptionsSetTheDisplayFieldsTheLastOneCounting)
{
    EXPECT_TRUE(Applied({"--fullscreen"}).fullscreen);
    // Starts with fullscreen on, so the false below can come only from the option.
    CSettings fullscreen;
    fullscreen.fullscreen = true;
    EXPECT_FALSE(Applied({"--windowed"}, fullscreen).fullscreen);
    EXPECT_TRUE(Applied({"--windowed", "--fullscreen"}).fullscreen);

    const CSettings sized = Applied({"--resolution", "1280x1024"});
    EXPECT_EQ(sized.screenWidth, 1280);
    EXPECT_EQ(sized.screenHeight, 1024);
    const CSettings inline_ = Applied({"--resolution=1920X1080"});
    EXPECT_EQ(inline_.screenWidth, 1920);
    EXPECT_EQ(inline_.screenHeight, 1080);

    EXPECT_TRUE(Parse({"--settings"}).showDisplayDialog);
    EXPECT_EQ(Parse({"--log-file", "run.log"}).logFile, "run.log");
    EXPECT_EQ(Parse({"--log-file=/var/tmp/x.log"}).logFile, "/var/tmp/x.log");
}

TEST(CommandLine, HostAndJoinMakeANetworkGameOnTheRememberedSideWithTheHostFirst)
{
    struct Case
    {
        std::initializer_list<const char*> arguments;
        CSettings start;
        bool host;
        bool redLocal;
        // The side the host plays, 0 for red and 1 for green. Joining as red therefore expects 1,
        // since the host is then green; joining as green expects 0.
        int32_t firstPlayer;
        std::string address;
        uint16_t port;
    };
    // An option after --host is not taken as its port, so that row keeps 7777. An IPv6 address
    // needs brackets to carry a port; without them, as in fe80::2, the whole word is the address.
    const Case cases[] = {
        {{"--host"}, CSettings(), true, true, 0, "127.0.0.1", 7777},
        {{"--host", "9000"}, CSettings(), true, true, 0, "127.0.0.1", 9000},
        {{"--host=9001"}, NetworkGameAsGreen(), true, false, 1, "127.0.0.1", 9001},
        {{"--host", "--windowed"}, CSettings(), true, true, 0, "127.0.0.1", 7777},
        {{"--join", "example.org"}, CSettings(), false, true, 1, "example.org", 7777},
        {{"--join", "10.0.0.2:7000"}, NetworkGameAsGreen(), false, false, 0, "10.0.0.2", 7000},
        {{"--join", "[::1]:7001"}, CSettings(), false, true, 1, "::1", 7001},
        {{"--join", "[fe80::1]"}, CSettings(), false, true, 1, "fe80::1", 7777},
        {{"--join", "fe80::2"}, CSettings(), false, true, 1, "fe80::2", 7777},
    };
    for (const Case& c : cases)
    {
        const CSettings record = Applied(c.arguments, c.start);
        // The first argument labels the failures, so a row may not have an empty list.
        const std::string what = *c.arguments.begin();
        EXPECT_TRUE(record.networkGame) << what;
        EXPECT_EQ(record.hostGame, c.host) << what;
        EXPECT_EQ(record.redIsLocal, c.redLocal) << what;
        EXPECT_EQ(record.greenIsLocal, !c.redLocal) << what;
        EXPECT_EQ(record.firstPlayer, c.firstPlayer) << what;
        EXPECT_EQ(record.ipAddress, c.address) << what;
        EXPECT_EQ(record.port, c.port) << what;
    }
}

TEST(CommandLine, NameNamesTheLocalSide)
{
    EXPECT_EQ(Applied({"--name", "Ada"}).playerNames[0], "Ada");
    // The name comes before --join on the line and still goes to green, the local side of the
    // starting record; red keeps its default name.
    const CSettings green = Applied({"--name=Grace", "--join", "h"}, NetworkGameAsGreen());
    EXPECT_EQ(green.playerNames[1], "Grace");
    EXPECT_EQ(green.playerNames[0], "Player1");
    // Ten letters are accepted; the eleven of ElevenChars are refused in the table of bad
    // arguments.
    EXPECT_EQ(Applied({"--name", "TenLetters"}).playerNames[0], "TenLetters");
}

TEST(CommandLine, MuteSwitchesTheSoundOffAndLeavesTheVolumes)
{
    const CSettings muted = Applied({"--mute"});
    EXPECT_TRUE(muted.soundMuted);
    EXPECT_EQ(muted.masterVolume, CSettings().masterVolume);
    EXPECT_FALSE(Applied({}).soundMuted);
    EXPECT_NE(UsageText().find("--mute"), std::string::npos);
}

TEST(CommandLine, BadArgumentsAreErrorsNamingTheProblem)
{
    // Some rows are well formed and still refused: 640x480 as a resolution, and --host together
    // with --join. 65536 is one more than a 16-bit port can hold. The last rows give a value to
    // options that take none.
    const std::initializer_list<const char*> cases[] = {
        {"--bogus"},
        {"game.ini"},
        {"-h"},
        {"--resolution"},
        {"--resolution", "800"},
        {"--resolution", "640x480"},
        {"--resolution", "800x600x32"},
        {"--resolution", "99999x600"},
        {"--host", "0"},
        {"--host", "65536"},
        {"--host", "http"},
        {"--join"},
        {"--join", ""},
        {"--join", "host:"},
        {"--join", "host:port"},
        {"--join", "[::1"},
        {"--join", "[::1]7000"},
        {"--join", "two words"},
        {"--host", "--join", "h"},
        {"--name"},
        {"--name", ""},
        {"--name", "ElevenChars"},
        {"--name", "tab\there"},
        {"--log-file"},
        {"--log-file="},
        {"--windowed=yes"},
        {"--help=me"},
        {"--mute=yes"},
    };
    for (const auto& arguments : cases)
    {
        const CommandLine line = Parse(arguments);
        // The whole line is shown on failure, because many rows share their first argument.
        std::string shown;
        for (const char* argument : arguments)
        {
            shown += std::string(argument) + " ";
        }
        EXPECT_EQ(line.action, CommandAction::Error) << shown;
        EXPECT_FALSE(line.error.empty()) << shown;
    }
}
