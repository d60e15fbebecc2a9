// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/settings_file.h"
#include "platform/sys_files.h"
#include "support/temp_dir.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

namespace
{
// Points XDG_CONFIG_HOME at a scratch folder for the test and restores it,
// and forgets the remembered settings.
class SettingsFileTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        if (const char* old = std::getenv("XDG_CONFIG_HOME"))
        {
            savedConfig = old;
        }
        setenv("XDG_CONFIG_HOME", scratch.Path("config").c_str(), 1);
        SetRememberedSettings(CSettings());
    }
    void TearDown() override
    {
        if (savedConfig)
        {
            setenv("XDG_CONFIG_HOME", savedConfig->c_str(), 1);
        }
        else
        {
            unsetenv("XDG_CONFIG_HOME");
        }
        SetRememberedSettings(CSettings());
    }

    std::string FilePath() const { return scratch.Path("config/valdoran3d/settings.ini"); }

    void WriteText(const std::string& text) const
    {
        std::filesystem::create_directories(scratch.Path("config/valdoran3d"));
        std::ofstream(FilePath(), std::ios::binary) << text;
    }

    std::string ReadText() const
    {
        std::ifstream in(FilePath(), std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    CTempDir scratch;
    std::optional<std::string> savedConfig;
};

// Every remembered field away from its default.
CSettings EveryFieldChanged()
{
    CSettings record;
    record.screenWidth = 1280;
    record.screenHeight = 1024;
    record.minFilter = GL_NEAREST_MIPMAP_LINEAR;
    record.magFilter = GL_LINEAR;
    record.fullscreen = true;
    record.askDisplaySettings = false;
    record.networkGame = true;
    record.hostGame = false;
    record.redIsLocal = false;
    record.greenIsLocal = true;
    record.firstPlayer = 0; // joining as green: the host, red, moves first
    record.ipAddress = "game.example.org";
    record.port = 40001;
    record.playerNames[0] = "Ada";
    record.playerNames[1] = "Grace Hopp";
    record.avatarFiles[0] = "/home/ada/Pictures/me = red.tga";
    record.avatarFiles[1] = "Avatars/quirro.bmp";
    record.shaderMode = NormalMapMode;
    record.shadows = true;
    record.reflections = true;
    record.renderScale = 75;
    record.playedBy[0] = ComputerHard;
    record.playedBy[1] = ComputerEasy;
    record.showMoves = false;
    record.masterVolume = 0;
    record.effectsVolume = 35;
    record.interfaceVolume = 100;
    record.soundMuted = true;
    record.computerPace = FastPace;
    record.showThreats = false;
    record.language = "fr";
    return record;
}

CSettings Parsed(const std::string& text, std::vector<std::string>* report = nullptr)
{
    CSettings record;
    std::vector<std::string> lines;
    ParseSettingsFile(text, record, report != nullptr ? *report : lines);
    return record;
}
} // namespace

TEST_F(SettingsFileTest, EveryFieldRoundTripsThroughTheFile)
{
    const CSettings chosen = EveryFieldChanged();
    ASSERT_TRUE(SaveSettingsFile(chosen));
    CSettings read;
    LoadSettingsFile(read);
    EXPECT_EQ(read.screenWidth, chosen.screenWidth);
    EXPECT_EQ(read.screenHeight, chosen.screenHeight);
    EXPECT_EQ(read.minFilter, chosen.minFilter);
    EXPECT_EQ(read.magFilter, chosen.magFilter);
    EXPECT_EQ(read.fullscreen, chosen.fullscreen);
    EXPECT_EQ(read.askDisplaySettings, chosen.askDisplaySettings);
    EXPECT_EQ(read.networkGame, chosen.networkGame);
    EXPECT_EQ(read.hostGame, chosen.hostGame);
    EXPECT_EQ(read.redIsLocal, chosen.redIsLocal);
    EXPECT_EQ(read.greenIsLocal, chosen.greenIsLocal);
    EXPECT_EQ(read.firstPlayer, chosen.firstPlayer);
    EXPECT_EQ(read.ipAddress, chosen.ipAddress);
    EXPECT_EQ(read.port, chosen.port);
    EXPECT_EQ(read.playerNames[0], chosen.playerNames[0]);
    EXPECT_EQ(read.playerNames[1], chosen.playerNames[1]);
    EXPECT_EQ(read.avatarFiles[0], chosen.avatarFiles[0]);
    EXPECT_EQ(read.avatarFiles[1], chosen.avatarFiles[1]);
    EXPECT_EQ(read.shaderMode, chosen.shaderMode);
    EXPECT_EQ(read.shadows, chosen.shadows);
    EXPECT_EQ(read.reflections, chosen.reflections);
    EXPECT_EQ(read.renderScale, chosen.renderScale);
    EXPECT_EQ(read.playedBy[0], chosen.playedBy[0]);
    EXPECT_EQ(read.playedBy[1], chosen.playedBy[1]);
    EXPECT_EQ(read.showMoves, chosen.showMoves);
    EXPECT_EQ(read.masterVolume, chosen.masterVolume);
    EXPECT_EQ(read.effectsVolume, chosen.effectsVolume);
    EXPECT_EQ(read.interfaceVolume, chosen.interfaceVolume);
    EXPECT_EQ(read.soundMuted, chosen.soundMuted);
    EXPECT_EQ(read.computerPace, chosen.computerPace);
    EXPECT_EQ(read.showThreats, chosen.showThreats);
    EXPECT_EQ(FormatSettingsFile(read), FormatSettingsFile(chosen));
    EXPECT_EQ(std::filesystem::status(FilePath()).permissions() &
                  std::filesystem::perms::others_read,
              std::filesystem::perms::none);
}

TEST_F(SettingsFileTest, AMissingFileGivesTheDefaultsAndALogLine)
{
    CSettings read = EveryFieldChanged();
    const CSettings before = read;
    const std::vector<std::string> report = LoadSettingsFile(read);
    EXPECT_EQ(FormatSettingsFile(read), FormatSettingsFile(before));
    ASSERT_EQ(report.size(), 1u);
    EXPECT_NE(report[0].find("defaults"), std::string::npos);
}

TEST_F(SettingsFileTest, UnreadableOrOversizedFilesGiveTheDefaultsAndALogLine)
{
    // A folder where the file should be cannot be read as one.
    std::filesystem::create_directories(FilePath());
    CSettings read;
    std::vector<std::string> report = LoadSettingsFile(read);
    EXPECT_EQ(FormatSettingsFile(read), FormatSettingsFile(CSettings()));
    ASSERT_EQ(report.size(), 1u);
    EXPECT_NE(report[0].find("cannot be read"), std::string::npos);

    std::filesystem::remove(FilePath());
    WriteText("port = 7000\n" + std::string(MaxSettingsFileBytes, '#'));
    report = LoadSettingsFile(read);
    EXPECT_EQ(read.port, 7777);
    ASSERT_EQ(report.size(), 1u);
    EXPECT_NE(report[0].find("too large"), std::string::npos);
}

TEST_F(SettingsFileTest, ATruncatedFileKeepsTheWholeLinesAndDefaultsTheRest)
{
    const std::string whole = FormatSettingsFile(EveryFieldChanged());
    // Cut inside the "port" line: the lines before it hold, the cut line is
    // not key = value, the rest keep their defaults.
    const size_t cut = whole.find("port =") + 3;
    std::vector<std::string> report;
    const CSettings read = Parsed(whole.substr(0, cut), &report);
    EXPECT_EQ(read.screenWidth, 1280);
    EXPECT_EQ(read.ipAddress, "game.example.org");
    EXPECT_EQ(read.port, 7777);
    EXPECT_EQ(read.playerNames[0], "Player1");
    EXPECT_EQ(read.shaderMode, 0);
    ASSERT_EQ(report.size(), 1u);
    EXPECT_NE(report[0].find("line 13"), std::string::npos) << report[0];
}

TEST_F(SettingsFileTest, GarbageGivesTheDefaultsAndALineOfReportEach)
{
    std::string garbage;
    for (int i = 0; i < 512; ++i)
    {
        garbage += static_cast<char>((i * 37 + 11) % 256);
    }
    WriteText(garbage + "\n= value\nport 7000\n\xff\xfe=\x01\n");
    CSettings read;
    const std::vector<std::string> report = LoadSettingsFile(read);
    EXPECT_EQ(FormatSettingsFile(read), FormatSettingsFile(CSettings()));
    EXPECT_GE(report.size(), 3u);
}

TEST_F(SettingsFileTest, ValuesOutOfRangeAndUnknownKeysAreIgnoredOneByOne)
{
    struct Case
    {
        const char* line;
        bool accepted;
    };
    const Case cases[] = {
        {"screen_width = 1024", true},
        {"screen_width = 799", false},
        {"screen_width = -1024", false},
        {"screen_width = 99999999999", false},
        {"screen_height = 599", false},
        {"filter = Bilinear", true},
        {"filter = anisotropic", false},
        {"fullscreen = yes", true},
        {"fullscreen = maybe", false},
        {"port = 0", false},
        {"port = 65536", false},
        {"port = 65535", true},
        {"port = 7o77", false},
        {"red_name = ElevenChars", false},
        {"red_name =", false},
        {"red_name = Ten Chars!", true},
        {"shading = phong", true},
        {"shading = 3", false},
        {"first_player = blue", false},
        {"local_colour = GREEN", true},
        {"red_played_by = Medium", true},
        {"green_played_by = 4", false},
        {"master_volume = 0", true},
        {"master_volume = 100", true},
        {"master_volume = 101", false},
        {"effects_volume = -5", false},
        {"interface_volume = 50%", false},
        {"sound_muted = yes", true},
        {"sound_muted = loud", false},
        {"computer_pace = FAST", true},
        {"computer_pace = slow", false},
        {"render_scale = 50", true},
        {"render_scale = 75", true},
        {"render_scale = 60", false},
        {"render_scale = 150", false},
        {"language = DE", true},
        {"language = automatic", true},
        {"language = it", false},
        {"language =", false},
        {"colour_depth = 16", false},
        {"  PORT  =  8000  ", true},
        {"# port = 1", true},
        {"", true},
    };
    for (const Case& c : cases)
    {
        std::vector<std::string> report;
        Parsed(c.line, &report);
        EXPECT_EQ(report.empty(), c.accepted) << c.line;
    }
    EXPECT_EQ(Parsed("  PORT  =  8000  ").port, 8000);
    EXPECT_EQ(Parsed("port = 8000\nport = 8001\n").port, 8001);
    EXPECT_EQ(Parsed("port = 8000\r\nshading = normalmap\r\n").shaderMode, 2);
    EXPECT_EQ(Parsed("screen_width = 799").screenWidth, 800);
    EXPECT_EQ(Parsed("master_volume = 101").masterVolume, CSettings().masterVolume);
    EXPECT_EQ(Parsed("interface_volume = 7").interfaceVolume, 7);
}

TEST_F(SettingsFileTest, TheRecordsRulesHoldWhateverTheFileSays)
{
    // A local game has both sides here, whatever the colour line says.
    const CSettings local = Parsed("network_game = false\nlocal_colour = green\n");
    EXPECT_TRUE(local.redIsLocal);
    EXPECT_TRUE(local.greenIsLocal);
    // A network game has one; the host's side moves first.
    const CSettings hosting =
        Parsed("network_game = true\nlocal_colour = green\nfirst_player = red\n");
    EXPECT_FALSE(hosting.redIsLocal);
    EXPECT_TRUE(hosting.greenIsLocal);
    EXPECT_EQ(hosting.firstPlayer, 1);
    // Shadows are drawn by the programs only.
    EXPECT_EQ(Parsed("shadows = true\nshading = fixed\n").shaderMode, 1);
    // A value written with a line break cannot add a line.
    CSettings injected;
    injected.playerNames[0] = "A\nport=1";
    EXPECT_EQ(Parsed(FormatSettingsFile(injected)).port, 7777);
}

TEST_F(SettingsFileTest, ACrashBetweenWritingAndRenamingLeavesTheOldFileWhole)
{
    ASSERT_TRUE(SaveSettingsFile(EveryFieldChanged()));
    const std::string old = ReadText();

    // The save gets as far as its temporary file, and the program dies.
    CSettings newer;
    newer.port = 9999;
    const std::string temporary = SysWriteTemporaryFile(FilePath(), FormatSettingsFile(newer));
    ASSERT_FALSE(temporary.empty());
    EXPECT_EQ(ReadText(), old);
    CSettings read;
    LoadSettingsFile(read);
    EXPECT_EQ(read.port, 40001);

    // The next run saves over the leftover.
    ASSERT_TRUE(SaveSettingsFile(newer));
    LoadSettingsFile(read);
    EXPECT_EQ(read.port, 9999);
    std::filesystem::remove(temporary);
}

TEST_F(SettingsFileTest, DuringAMatchOnlyTheGraphicsAndSoundChoicesAreRemembered)
{
    CSettings chosen;
    chosen.playerNames[1] = "Mine";
    chosen.glExtensions = true;
    ASSERT_TRUE(RememberSettings(chosen));

    // The live record now holds the remote side's name and the graphics
    // options changed during the match.
    CSettings live = chosen;
    live.playerNames[1] = "Remote";
    live.networkGame = true;
    live.shaderMode = PhongMode;
    live.reflections = true;
    live.effectsVolume = 20;
    live.soundMuted = true;
    live.computerPace = FastPace;
    live.renderScale = 50;
    ASSERT_TRUE(RememberGraphicsSettings(live));
    CSettings read;
    LoadSettingsFile(read);
    EXPECT_EQ(read.playerNames[1], "Mine");
    EXPECT_FALSE(read.networkGame);
    EXPECT_EQ(read.shaderMode, 1);
    EXPECT_TRUE(read.reflections);
    EXPECT_EQ(read.effectsVolume, 20);
    EXPECT_TRUE(read.soundMuted);
    EXPECT_EQ(read.computerPace, FastPace);
    EXPECT_EQ(read.renderScale, 50);

    // Without the extensions the shading could not be chosen: the remembered
    // choice stays.
    live.glExtensions = false;
    live.shaderMode = FixedFunctionMode;
    ASSERT_TRUE(RememberGraphicsSettings(live));
    LoadSettingsFile(read);
    EXPECT_EQ(read.shaderMode, 1);
}

TEST_F(SettingsFileTest, TheFileLivesUnderXdgConfigHomeElseUnderHome)
{
    EXPECT_EQ(SettingsFilePath(), FilePath());
    setenv("XDG_CONFIG_HOME", "relative/is/ignored", 1);
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] == '/')
    {
        EXPECT_EQ(SettingsFilePath(), std::string(home) + "/.config/valdoran3d/settings.ini");
    }
}
