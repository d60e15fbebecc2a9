// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/settings_file.h"
#include "platform/sys_files.h"
#include "support/temp_dir.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <chrono>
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
    // The order matters: the outside value is read before it is overwritten, and the remembered
    // settings are reset once the variable points at the scratch folder. That record outlives a
    // single test, so without the reset one test's choices could reach the next.
    void SetUp() override
    {
        // The value is copied into a string because a later setenv may invalidate the pointer
        // getenv returned. A null result leaves savedConfig empty.
        if (const char* old = std::getenv("XDG_CONFIG_HOME"))
        {
            savedConfig = old;
        }
        setenv("XDG_CONFIG_HOME", scratch.Path("config").c_str(), 1);
        SetRememberedSettings(CSettings());
    }
    // A variable that was unset before the test is unset again, not set to an empty string, as the
    // two are different states of the environment.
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

    // The path is spelled out here instead of being taken from SettingsFilePath(), so the last
    // test can compare the two.
    std::string FilePath() const { return scratch.Path("config/valdoran3d/settings.ini"); }

    // Creates the folder first, since opening a stream does not. The temporary stream is closed at
    // the end of its statement, so the text is on disk when this returns. Binary mode keeps the
    // bytes as given.
    void WriteText(const std::string& text) const
    {
        std::filesystem::create_directories(scratch.Path("config/valdoran3d"));
        std::ofstream(FilePath(), std::ios::binary) << text;
    }

    // Gives an empty string when the file cannot be opened.
    std::string ReadText() const
    {
        std::ifstream in(FilePath(), std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    CTempDir scratch;
    // Empty when XDG_CONFIG_HOME was not set, which is not the same as holding an empty string.
    std::optional<std::string> savedConfig;
};

// Every remembered field away from its default.
CSettings EveryFieldChanged()
{
    // Starts from the defaults, so a remembered field that is added but not changed here would
    // pass the round trip even if it were never written.
    CSettings record;
    record.display.screenWidth = 1280;
    record.display.screenHeight = 1024;
    record.display.minFilter = GL_NEAREST_MIPMAP_LINEAR;
    record.display.magFilter = GL_LINEAR;
    record.display.fullscreen = true;
    record.display.askDisplaySettings = false;
    record.display.howToPlayOffered = true;
    // The network and side fields must agree with each other: the reader imposes rules of its own
    // on them, and a combination it corrects would not come back as it was saved.
    record.network.networkGame = true;
    record.network.hostGame = false;
    record.players.redIsLocal = false;
    record.players.greenIsLocal = true;
    record.players.firstPlayer = 0; // joining as green: the host, red, moves first
    record.network.ipAddress = "game.example.org";
    record.network.port = 40001;
    record.players.playerNames[0] = "Ada";
    // Ten characters, the longest name shown to be accepted; one of eleven is refused in the range
    // test below.
    record.players.playerNames[1] = "Grace Hopp";
    // The spaces and the equals sign inside the value check that a line is split at its first
    // equals sign only.
    record.players.avatarFiles[0] = "/home/ada/Pictures/me = red.tga";
    record.players.avatarFiles[1] = "Avatars/quirro.bmp";
    // Shadows are on below, so this must be a mode that can draw them; the fixed one would be
    // changed on reading.
    record.graphics.shaderMode = NormalMapMode;
    record.graphics.shadows = true;
    record.graphics.reflections = true;
    record.graphics.renderScale = 75;
    record.players.playedBy[0] = ComputerHard;
    record.players.playedBy[1] = ComputerEasy;
    record.graphics.showMoves = false;
    record.sound.masterVolume = 0;
    record.sound.effectsVolume = 35;
    record.sound.interfaceVolume = 100;
    record.sound.soundMuted = true;
    record.players.computerPace = FastPace;
    record.graphics.showThreats = false;
    record.players.computerStrength = ComputerHard;
    record.graphics.colourBlindPalette = true;
    record.graphics.textSize = 125;
    return record;
}

// Sets the file's last change `seconds` into the past.
void AgeFile(const std::string& path, int seconds)
{
    // The current time comes from the file clock itself, so it can be combined with file times
    // without converting between clocks.
    std::filesystem::last_write_time(path, std::filesystem::file_time_type::clock::now() -
                                               std::chrono::seconds(seconds));
}

// Parses the text over a default record, so whatever the text does not set, or sets wrongly, shows
// its default in the result. The report lines go to the caller's vector if one is given and are
// dropped otherwise.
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
    // The record read into holds defaults, so a field lost in writing or reading differs from the
    // chosen one below.
    LoadSettingsFile(read);
    EXPECT_EQ(read.display.screenWidth, chosen.display.screenWidth);
    EXPECT_EQ(read.display.screenHeight, chosen.display.screenHeight);
    EXPECT_EQ(read.display.minFilter, chosen.display.minFilter);
    EXPECT_EQ(read.display.magFilter, chosen.display.magFilter);
    EXPECT_EQ(read.display.fullscreen, chosen.display.fullscreen);
    EXPECT_EQ(read.display.askDisplaySettings, chosen.display.askDisplaySettings);
    EXPECT_EQ(read.display.howToPlayOffered, chosen.display.howToPlayOffered);
    EXPECT_EQ(read.network.networkGame, chosen.network.networkGame);
    EXPECT_EQ(read.network.hostGame, chosen.network.hostGame);
    EXPECT_EQ(read.players.redIsLocal, chosen.players.redIsLocal);
    EXPECT_EQ(read.players.greenIsLocal, chosen.players.greenIsLocal);
    EXPECT_EQ(read.players.firstPlayer, chosen.players.firstPlayer);
    EXPECT_EQ(read.network.ipAddress, chosen.network.ipAddress);
    EXPECT_EQ(read.network.port, chosen.network.port);
    EXPECT_EQ(read.players.playerNames[0], chosen.players.playerNames[0]);
    EXPECT_EQ(read.players.playerNames[1], chosen.players.playerNames[1]);
    EXPECT_EQ(read.players.avatarFiles[0], chosen.players.avatarFiles[0]);
    EXPECT_EQ(read.players.avatarFiles[1], chosen.players.avatarFiles[1]);
    EXPECT_EQ(read.graphics.shaderMode, chosen.graphics.shaderMode);
    EXPECT_EQ(read.graphics.shadows, chosen.graphics.shadows);
    EXPECT_EQ(read.graphics.reflections, chosen.graphics.reflections);
    EXPECT_EQ(read.graphics.renderScale, chosen.graphics.renderScale);
    EXPECT_EQ(read.players.playedBy[0], chosen.players.playedBy[0]);
    EXPECT_EQ(read.players.playedBy[1], chosen.players.playedBy[1]);
    EXPECT_EQ(read.graphics.showMoves, chosen.graphics.showMoves);
    EXPECT_EQ(read.sound.masterVolume, chosen.sound.masterVolume);
    EXPECT_EQ(read.sound.effectsVolume, chosen.sound.effectsVolume);
    EXPECT_EQ(read.sound.interfaceVolume, chosen.sound.interfaceVolume);
    EXPECT_EQ(read.sound.soundMuted, chosen.sound.soundMuted);
    EXPECT_EQ(read.players.computerPace, chosen.players.computerPace);
    EXPECT_EQ(read.graphics.showThreats, chosen.graphics.showThreats);
    EXPECT_EQ(read.players.computerStrength, chosen.players.computerStrength);
    EXPECT_EQ(read.graphics.colourBlindPalette, chosen.graphics.colourBlindPalette);
    EXPECT_EQ(read.graphics.textSize, chosen.graphics.textSize);
    // The text of both records is compared as well, which catches a field that is written to the
    // file but missing from the list above.
    EXPECT_EQ(FormatSettingsFile(read), FormatSettingsFile(chosen));
    // The file holds names and a host address, and other users of the machine must not be able to
    // read it.
    EXPECT_EQ(std::filesystem::status(FilePath()).permissions() &
                  std::filesystem::perms::others_read,
              std::filesystem::perms::none);
}

TEST_F(SettingsFileTest, AMissingFileGivesTheDefaultsAndALogLine)
{
    // The record starts away from the defaults to show that loading does not reset it: with no
    // file it stays as the caller passed it, so the defaults come from a caller that passes a
    // default record.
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

    // This remove succeeds because the folder is empty; the path must be free before a file can be
    // written there.
    std::filesystem::remove(FilePath());
    // The text is 12 bytes over the limit: the port line with its line break, then a full limit's
    // worth of '#'. The valid line comes first so that a reader which merely stopped at the limit
    // would give port 7000; 7777 shows that the file was refused whole.
    WriteText("port = 7000\n" + std::string(MaxSettingsFileBytes, '#'));
    report = LoadSettingsFile(read);
    EXPECT_EQ(read.network.port, 7777);
    ASSERT_EQ(report.size(), 1u);
    EXPECT_NE(report[0].find("too large"), std::string::npos);
}

TEST_F(SettingsFileTest, ATruncatedFileKeepsTheWholeLinesAndDefaultsTheRest)
{
    const std::string whole = FormatSettingsFile(EveryFieldChanged());
    // Cut inside the "port" line: the lines before it hold, the cut line is
    // not key = value, the rest keep their defaults.
    const size_t cut = whole.find("port =") + 3;
    // The cut leaves "por" as the last line, with no equals sign.
    std::vector<std::string> report;
    const CSettings read = Parsed(whole.substr(0, cut), &report);
    EXPECT_EQ(read.display.screenWidth, 1280);
    EXPECT_EQ(read.network.ipAddress, "game.example.org");
    EXPECT_EQ(read.network.port, 7777);
    EXPECT_EQ(read.players.playerNames[0], "Player1");
    EXPECT_EQ(read.graphics.shaderMode, 0);
    // Only the cut line is reported; keys that are simply absent add nothing to the report.
    ASSERT_EQ(report.size(), 1u);
    EXPECT_NE(report[0].find("line 13"), std::string::npos) << report[0];
}

TEST_F(SettingsFileTest, GarbageGivesTheDefaultsAndALineOfReportEach)
{
    std::string garbage;
    // 37 is odd and so shares no factor with 256: the 512 steps go through each byte value exactly
    // twice, line breaks, zero bytes and equals signs included.
    for (int i = 0; i < 512; ++i)
    {
        garbage += static_cast<char>((i * 37 + 11) % 256);
    }
    WriteText(garbage + "\n= value\nport 7000\n\xff\xfe=\x01\n");
    CSettings read;
    const std::vector<std::string> report = LoadSettingsFile(read);
    EXPECT_EQ(FormatSettingsFile(read), FormatSettingsFile(CSettings()));
    // The three lines added after the garbage give at least one report each: an empty key, a line
    // without an equals sign and an unknown key. How many the garbage itself adds is left open.
    EXPECT_GE(report.size(), 3u);
}

TEST_F(SettingsFileTest, ValuesOutOfRangeAndUnknownKeysAreIgnoredOneByOne)
{
    // Each line is parsed alone over a default record. Many of the cases sit in pairs on either
    // side of a limit, such as port 65535 and 65536 or volume 100 and 101.
    struct Case
    {
        const char* line;
        // Accepted means that nothing was reported, so a comment and an empty line count as
        // accepted although they set nothing.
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
        {"computer_strength = Easy", true},
        {"computer_strength = person", false},
        {"text_size = 150", true},
        {"text_size = 74", false},
        {"text_size = 151", false},
        {"colour_depth = 16", false},
        {"  PORT  =  8000  ", true},
        {"# port = 1", true},
        {"", true},
    };
    for (const Case& c : cases)
    {
        std::vector<std::string> report;
        // The record returned is not needed here; only the report tells whether the line was
        // taken.
        Parsed(c.line, &report);
        EXPECT_EQ(report.empty(), c.accepted) << c.line;
    }
    // Keys match in either case, and blanks around key and value are dropped.
    EXPECT_EQ(Parsed("  PORT  =  8000  ").network.port, 8000);
    // When a key is repeated, the later line wins.
    EXPECT_EQ(Parsed("port = 8000\nport = 8001\n").network.port, 8001);
    // The carriage return of a CRLF line must not become part of the value, or neither the number
    // nor the word would be recognised.
    EXPECT_EQ(Parsed("port = 8000\r\nshading = normalmap\r\n").graphics.shaderMode, 2);
    // A refused value leaves the default in place; it is not moved to the nearest allowed one.
    EXPECT_EQ(Parsed("screen_width = 799").display.screenWidth, 800);
    EXPECT_EQ(Parsed("master_volume = 101").sound.masterVolume, CSettings().sound.masterVolume);
    EXPECT_EQ(Parsed("interface_volume = 7").sound.interfaceVolume, 7);
}

TEST_F(SettingsFileTest, TheRecordsRulesHoldWhateverTheFileSays)
{
    // A local game has both sides here, whatever the colour line says.
    const CSettings local = Parsed("network_game = false\nlocal_colour = green\n");
    EXPECT_TRUE(local.players.redIsLocal);
    EXPECT_TRUE(local.players.greenIsLocal);
    // A network game has one; the host's side moves first.
    const CSettings hosting =
        Parsed("network_game = true\nlocal_colour = green\nfirst_player = red\n");
    // The text has no line about hosting, so the default applies and this side is the host. Its
    // colour is green, so firstPlayer becomes 1 although the file asks for red.
    EXPECT_FALSE(hosting.players.redIsLocal);
    EXPECT_TRUE(hosting.players.greenIsLocal);
    EXPECT_EQ(hosting.players.firstPlayer, 1);
    // Shadows are drawn by the programs only.
    EXPECT_EQ(Parsed("shadows = true\nshading = fixed\n").graphics.shaderMode, 1);
    // A value written with a line break cannot add a line.
    CSettings injected;
    // Port 1 is within range, so if the line break reached the file as it is, the second half
    // would be read as a valid line and replace 7777.
    injected.players.playerNames[0] = "A\nport=1";
    EXPECT_EQ(Parsed(FormatSettingsFile(injected)).network.port, 7777);
}

TEST_F(SettingsFileTest, ACrashBetweenWritingAndRenamingLeavesTheOldFileWhole)
{
    ASSERT_TRUE(SaveSettingsFile(EveryFieldChanged()));
    const std::string old = ReadText();

    // The save gets as far as its temporary file, and the program dies.
    CSettings newer;
    newer.network.port = 9999;
    // This is the first half of a save: the new text goes to a file of its own and the rename
    // never happens. The returned path is empty on failure.
    const std::string temporary = SysWriteTemporaryFile(FilePath(), FormatSettingsFile(newer));
    ASSERT_FALSE(temporary.empty());
    EXPECT_EQ(ReadText(), old);
    CSettings read;
    LoadSettingsFile(read);
    EXPECT_EQ(read.network.port, 40001);

    // The next run saves over the leftover, and its start removes the
    // leftover once it is older than any save still under way.
    ASSERT_TRUE(SaveSettingsFile(newer));
    LoadSettingsFile(read);
    EXPECT_EQ(read.network.port, 9999);
    EXPECT_EQ(RemoveLeftoverSettingsFiles(), 0); // it may still be another instance's
    // One second past the limit makes the leftover old enough to remove; just before, while fresh,
    // it was left alone and the count was 0.
    AgeFile(temporary, UnfinishedSaveSeconds + 1);
    EXPECT_EQ(RemoveLeftoverSettingsFiles(), 1);
    EXPECT_FALSE(std::filesystem::exists(temporary));
    // Removing the leftover must not touch the settings saved in the meantime.
    EXPECT_EQ(ReadText(), FormatSettingsFile(newer));
}

TEST_F(SettingsFileTest, OnlyTheUnfinishedSavesLeftoversAreRemoved)
{
    ASSERT_TRUE(SaveSettingsFile(EveryFieldChanged()));
    struct Case
    {
        const char* name; // beside settings.ini
        bool removed;
    };
    const Case cases[] = {
        {"settings.ini.a1B2c3", true},
        {"settings.ini.bak", false},     // not six characters
        {"settings.ini.a1B2c3d", false}, // seven
        {"other.ini.a1B2c3", false},     // another file's
    };
    const std::string folder = scratch.Path("config/valdoran3d/");
    for (const Case& c : cases)
    {
        std::ofstream(folder + c.name) << "x";
        // Each file is made old enough to go, so only its name can save it.
        AgeFile(folder + c.name, UnfinishedSaveSeconds + 1);
    }
    // A folder of that name is no leftover of a save.
    std::filesystem::create_directory(folder + "settings.ini.zzzzzz");
    AgeFile(folder + "settings.ini.zzzzzz", UnfinishedSaveSeconds + 1);

    // Five entries are old enough, but just the one with a matching name that is a regular file is
    // counted and removed.
    EXPECT_EQ(RemoveLeftoverSettingsFiles(), 1);
    for (const Case& c : cases)
    {
        EXPECT_EQ(std::filesystem::exists(folder + c.name), !c.removed) << c.name;
    }
    EXPECT_TRUE(std::filesystem::is_directory(folder + "settings.ini.zzzzzz"));
    EXPECT_EQ(ReadText(), FormatSettingsFile(EveryFieldChanged()));
}

TEST_F(SettingsFileTest, ASaveWhoseRenameFailsLeavesNoTemporaryFile)
{
    // The settings file's place is taken by a folder that is not empty, so
    // the rename over it fails.
    std::filesystem::create_directories(FilePath() + "/inside");
    // The save must report the failure and clear up after itself, as a leftover would otherwise
    // stay until a later start removes it.
    EXPECT_FALSE(SaveSettingsFile(EveryFieldChanged()));
    std::vector<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(scratch.Path("config/valdoran3d")))
    {
        left.push_back(entry.path().filename().string());
    }
    // The one entry left is the folder that blocked the rename.
    EXPECT_EQ(left, std::vector<std::string>{"settings.ini"});
}

TEST_F(SettingsFileTest, DuringAMatchOnlyTheGraphicsAndSoundChoicesAreRemembered)
{
    CSettings chosen;
    chosen.players.playerNames[1] = "Mine";
    // Marks the shading as something that could be chosen; the end of this test turns it off to
    // see the other case.
    chosen.graphics.glExtensions = true;
    // Sets the remembered record as well as the file. The save during the match builds on that
    // record, which is how "Mine" survives below.
    ASSERT_TRUE(RememberSettings(chosen));

    // The live record now holds the remote side's name and the graphics
    // options changed during the match.
    CSettings live = chosen;
    live.players.playerNames[1] = "Remote";
    live.network.networkGame = true;
    live.graphics.shaderMode = PhongMode;
    live.graphics.reflections = true;
    live.sound.effectsVolume = 20;
    live.sound.soundMuted = true;
    live.players.computerPace = FastPace;
    live.graphics.colourBlindPalette = true;
    live.graphics.renderScale = 50;
    // Takes only the graphics, sound and pace choices from the live record and writes them
    // together with the remembered rest.
    ASSERT_TRUE(RememberGraphicsSettings(live));
    CSettings read;
    LoadSettingsFile(read);
    EXPECT_EQ(read.players.playerNames[1], "Mine");
    EXPECT_FALSE(read.network.networkGame);
    EXPECT_EQ(read.graphics.shaderMode, 1);
    EXPECT_TRUE(read.graphics.reflections);
    EXPECT_EQ(read.sound.effectsVolume, 20);
    EXPECT_TRUE(read.sound.soundMuted);
    // The pace is stored with the players' fields but is saved during a match all the same, unlike
    // the names beside it.
    EXPECT_EQ(read.players.computerPace, FastPace);
    EXPECT_TRUE(read.graphics.colourBlindPalette);
    EXPECT_EQ(read.graphics.renderScale, 50);

    // Without the extensions the shading could not be chosen: the remembered
    // choice stays.
    live.graphics.glExtensions = false;
    // This mode is in force only because the extensions are missing. Saving it would lose the
    // Phong choice for a later run that has them.
    live.graphics.shaderMode = FixedFunctionMode;
    ASSERT_TRUE(RememberGraphicsSettings(live));
    LoadSettingsFile(read);
    EXPECT_EQ(read.graphics.shaderMode, 1);
}

TEST_F(SettingsFileTest, TheFileLivesUnderXdgConfigHomeElseUnderHome)
{
    EXPECT_EQ(SettingsFilePath(), FilePath());
    // A relative path must be skipped in favour of the home folder. TearDown puts the variable
    // back.
    setenv("XDG_CONFIG_HOME", "relative/is/ignored", 1);
    const char* home = std::getenv("HOME");
    // Without an absolute HOME there is no expected path to compare with, so nothing more is
    // checked.
    if (home != nullptr && home[0] == '/')
    {
        EXPECT_EQ(SettingsFilePath(), std::string(home) + "/.config/valdoran3d/settings.ini");
    }
}
