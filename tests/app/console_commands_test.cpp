// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/console_commands.h"
#include "ui/frame_rate.h"

#include "common/log.h"
#include "common/match_state.h"
#include "common/net_status.h"
#include "common/settings.h"
#include "common/translate.h"
#include "platform/sys_events.h"
#include "support/sound_fixture.h"
#include "ui/console.h"

#include <gtest/gtest.h>

#include <iterator>
#include <string>

namespace
{
// The console and the message log as start-up makes them.
class ConsoleCommands : public testing::Test
{
  protected:
    // Holds the echoed lines and the answers alike, since both the panel and messageLog point at
    // it.
    CLog log;
    CConsole panel{0, 0, 800, 300, 30, 230, 30, 30, 30, 30};

    void SetUp() override
    {
        // Outside a match "exit" posts its quit at once; in Playing mode it would ask first.
        screen->mode = MainMenu;
        messageLog = &log;
        panel.lines = &log;
        // Submit hands the finished line to ExecuteCommand, so a test can go through the panel or
        // call ExecuteCommand directly.
        panel.onEnter = ExecuteCommand;
        console = &panel;
    }
    // Both globals point at members of this fixture and would dangle once it is destroyed. The
    // settings are not reset here: a test that changes them has to put them back itself.
    void TearDown() override
    {
        console = nullptr;
        messageLog = nullptr;
    }

    // Enters the text one character at a time and does not press Enter; the caller follows with
    // Submit.
    void Type(const std::string& text)
    {
        for (const char ch : text)
        {
            panel.TypeChar(ch, 1);
        }
    }

    // Empties the whole event queue and tells whether a quit with code 0 was in it. Other messages
    // are thrown away, and a second call straight after returns false, so a quit from one table
    // row cannot count for the next.
    static bool QuitPosted()
    {
        bool quit = false;
        SysMessage message;
        while (SysPollMessage(&message))
        {
            quit = quit || (message.type == SysMessageType::Quit && message.a == 0);
        }
        return quit;
    }
};
} // namespace

TEST_F(ConsoleCommands, CommandWordAndTheSlashRule)
{
    struct Case
    {
        const char* text;
        bool quits;
    };
    // A blank followed by a single slash part leaves the bare command, and a tab serves as the
    // blank. A second slash, or a slash with no blank before it, spoils the match. Blanks alone
    // are not trimmed: "exit " and " exit" are both refused.
    const Case cases[] = {
        {"exit", true},         {"exit /x", true}, {"exit /", true},  {"exit /a/b", false},
        {"exit/x", false},      {"/exit", false},  {"Exit", true},    {"exit ", false},
        {" exit", false},       {"", false},       {"e/exit", false}, {"exit x /exit", false},
        {"exit/ /exit", false}, {"exit\t/", true},
    };
    for (const Case& c : cases)
    {
        // Cleared for each row, so the count of two below belongs to this line alone.
        log.RemoveAll();
        Type(c.text);
        panel.Submit();
        EXPECT_EQ(QuitPosted(), c.quits) << '"' << c.text << '"';
        // The typed line is echoed, then answered.
        ASSERT_EQ(log.Count(), 2) << '"' << c.text << '"';
        // The log begins with its newest line: the answer comes first and the echo, written before
        // it, second.
        EXPECT_EQ(*std::next(log.begin()), std::string(":> ") + c.text);
        const bool unrecognised = *log.begin() == std::string("Unrecognized command: ") + c.text +
                                                      " (type help for the list)";
        EXPECT_EQ(unrecognised, !c.quits) << '"' << c.text << '"';
        // Only the prompt and the cursor mark remain, after refused and empty lines too.
        EXPECT_EQ(panel.inputLine, ":> _") << '"' << c.text << '"';
    }
}

TEST_F(ConsoleCommands, SettingsCommandsAndFrameCounter)
{
    // on and off set the setting, nothing switches it; any other word is
    // refused with a line that says what the command takes.
    struct Case
    {
        const char* typed;
        bool before;
        bool after;
        const char* answer;
    };
    // The bare word is tried from both states, since it switches; "on" is also tried when already
    // on, where a switch would give the wrong result.
    const Case cases[] = {
        {"reflections on", false, true, "Reflections on"},
        {"reflections on", true, true, "Reflections on"},
        {"Reflections OFF", true, false, "Reflections off"},
        {"reflections", false, true, "Reflections on"},
        {"reflections", true, false, "Reflections off"},
        {"reflections /on", true, false, "Reflections off"}, // the slash rule: no word
        {"reflections maybe", true, true,
         "reflections takes on or off, or nothing to switch it: not maybe"},
    };
    for (const Case& c : cases)
    {
        // Set afresh for each row, so no row depends on the one before it.
        settings.graphics.reflections = c.before;
        ExecuteCommand(c.typed);
        EXPECT_EQ(settings.graphics.reflections, c.after) << c.typed;
        EXPECT_EQ(*log.begin(), c.answer) << c.typed;
    }
    // The colour-blind palette takes the same words.
    const Case palette[] = {
        {"colourblind on", false, true,
         "Colour-blind palette on: blue against orange, the marks in blue, orange and yellow"},
        {"colourblind", true, false, "Colour-blind palette off: red against green"},
        {"COLOURBLIND off", false, false, "Colour-blind palette off: red against green"},
        {"colourblind blue", false, false,
         "colourblind takes on or off, or nothing to switch it: not blue"},
    };
    for (const Case& c : palette)
    {
        settings.graphics.colourBlindPalette = c.before;
        ExecuteCommand(c.typed);
        EXPECT_EQ(settings.graphics.colourBlindPalette, c.after) << c.typed;
        EXPECT_EQ(*log.begin(), c.answer) << c.typed;
    }
    // The text size takes a percentage in its range.
    settings.graphics.textSize = 100;
    ExecuteCommand("textsize 125");
    EXPECT_EQ(settings.graphics.textSize, 125);
    EXPECT_EQ(*log.begin(), "Text size 125%: the HUD now, the console from the next start");
    // One size above the range, one word that is no number, and 74, just below the smallest size.
    // Each must leave the 125 set before.
    for (const char* refused : {"textsize 200", "textsize big", "textsize 74"})
    {
        ExecuteCommand(refused);
        EXPECT_EQ(settings.graphics.textSize, 125) << refused;
        EXPECT_EQ(*log.begin(), "textsize takes a size from 75 to 150 (percent)") << refused;
    }
    ExecuteCommand("textsize");
    EXPECT_EQ(*log.begin(), "Text size 125% (textsize 75 to 150 changes it)");
    // The settings are global and outlive this test.
    settings.graphics.textSize = 100;

    // Relies on the counter being off at the start, so tests that turn it on must turn it off
    // again.
    EXPECT_FALSE(showFps);
    ExecuteCommand("fpson");
    EXPECT_TRUE(showFps);
    ExecuteCommand("fpsoff");
    EXPECT_FALSE(showFps);
    EXPECT_EQ(*log.begin(), "Frame rate hidden");
    EXPECT_FALSE(QuitPosted());
}

TEST_F(ConsoleCommands, ShowAndHideTheMoveMarks)
{
    // Starts with the marks shown, so the first "hidemoves" has something to change. The second
    // shows that the command sets the value and does not switch it.
    settings.graphics.showMoves = true;
    ExecuteCommand("hidemoves");
    EXPECT_FALSE(settings.graphics.showMoves);
    ExecuteCommand("hidemoves");
    EXPECT_FALSE(settings.graphics.showMoves);
    ExecuteCommand("showmoves");
    EXPECT_TRUE(settings.graphics.showMoves);
    EXPECT_EQ(*log.begin(), "Move marks shown");
    settings = CSettings();
}

TEST_F(ConsoleCommands, SetTheComputersPace)
{
    ExecuteCommand("PACE fast");
    EXPECT_EQ(settings.players.computerPace, FastPace);
    EXPECT_EQ(*log.begin(), "The computer plays fast");
    // Follows the fast pace on purpose: the normal pace has to be set again, not merely left at
    // its default.
    ExecuteCommand("pace normal");
    EXPECT_EQ(settings.players.computerPace, NormalPace);
    EXPECT_EQ(*log.begin(), "The computer plays at a normal pace");
    settings = CSettings();
}

TEST_F(ConsoleCommands, WholeLineMustMatch)
{
    // Two lines are a known command with a word too many, which a match on the beginning alone
    // would accept; the others split a name or drop its last letter.
    const char* const lines[] = {"close connection now", "fpson please", "fps on", "reflection"};
    for (const char* line : lines)
    {
        log.RemoveAll();
        // Turned off first, so a line wrongly taken as "fpson" would show in the check below.
        showFps = false;
        ExecuteCommand(line);
        // Two lines even without the panel, so the echo comes from ExecuteCommand and not from
        // Submit.
        EXPECT_EQ(log.Count(), 2) << line;
        EXPECT_EQ(*log.begin(),
                  std::string("Unrecognized command: ") + line + " (type help for the list)")
            << line;
        EXPECT_FALSE(showFps) << line;
    }
}

// Every command answers in any letter case, with what it did.
TEST_F(ConsoleCommands, CommandsInAnyCaseAnswerWithWhatTheyDid)
{
    struct Case
    {
        const char* typed;
        const char* answer;
    };
    // The last two find nothing to act on, no connection and no match, and must still say so.
    const Case cases[] = {
        {"FPSON", "Frame rate shown"},
        {"FpsOff", "Frame rate hidden"},
        {"Reflections ON", "Reflections on"},
        {"HideMoves", "Move marks hidden"},
        {"CLOSE CONNECTION", "No connection is open"},
        {"Home", "No match is running"},
    };
    for (const Case& c : cases)
    {
        log.RemoveAll();
        ExecuteCommand(c.typed);
        EXPECT_EQ(*log.begin(), c.answer) << c.typed;
    }
    settings = CSettings();
    showFps = false;
}

// "help" lists every command with one line each, the newest line last.
TEST_F(ConsoleCommands, HelpListsEveryCommand)
{
    ExecuteCommand("help");
    // Has to be kept in step with the help text: the count at the end fails when help gains a line
    // that is not named here.
    const char* const names[] = {
        "help",        "exit",      "glstandard",
        "phong",       "normalmap", "shadows",
        "reflections", "home",      "close connection",
        "fpson",       "fpsoff",    "showmoves",
        "hidemoves",   "resume",    "replay",
        "pace normal", "pace fast", "speedtest",
        "renderscale", "sound",     "save FILE",
        "open FILE",   "takeback",  "resign",
        "draw",        "accept",    "decline",
        "colourblind", "textsize",  "lobby",
        "language",    "howto",
    };
    for (const char* name : names)
    {
        // The dash is part of the prefix, so a name that merely begins another entry is not
        // counted for it.
        const std::string prefix = std::string("  ") + name + " - ";
        int lines = 0;
        for (const std::string& line : log)
        {
            lines += line.rfind(prefix, 0) == 0 ? 1 : 0;
        }
        EXPECT_EQ(lines, 1) << name;
    }
    // The 32 names make 34 lines in all, so an extra line fails even if every name is found.
    EXPECT_EQ(log.Count(), 2 + static_cast<int>(std::size(names))); // the echo and the title
}

// "sound" with on, off or a volume, in any letter case, answers with the
// sound's state; anything else is refused and changes nothing. Without a
// device, "sound on" tries to open one again.
TEST_F(ConsoleCommands, SoundOnOffAndAVolume)
{
    // Names an audio driver that SDL does not have, so no device opens and the answers do not
    // depend on the machine. It has to be set before the first command tries the sound.
    const CScopedVariable driver("SDL_AUDIODRIVER", "valdoran_no_such_driver");
    struct Case
    {
        const char* typed;
        bool muted;
        int32_t master;
        const char* answer; // the start of the last line
    };
    // The rows run in order and build on each other. The volume 35 survives "sound off" and is
    // still there after "sound on"; giving a volume also ends the mute. Volume 0 counts as sound
    // on, unlike "sound off". After 100, the refused words leave both fields alone.
    const Case cases[] = {
        {"sound off", true, 80, "Sound off: master 80, effects 100, interface 80; "},
        {"sound 35", false, 35, "Sound on: master 35, "},
        {"SOUND OFF", true, 35, "Sound off: master 35, "},
        {"sound   on", false, 35, "Sound on: master 35, "},
        {"sound 0", false, 0, "Sound on: master 0, "},
        {"sound 100", false, 100, "Sound on: master 100, "},
        {"sound 101", false, 100, "sound takes on, off or a volume from 0 to 100"},
        {"sound loud", false, 100, "sound takes on, off or a volume from 0 to 100"},
        {"sound -5", false, 100, "sound takes on, off or a volume from 0 to 100"},
        {"sound", false, 100, "Sound on: master 100, effects 100, interface 80; no device ("},
        {"sound off", true, 100, "Sound off: master 100, "},
    };
    for (const Case& c : cases)
    {
        ExecuteCommand(c.typed);
        EXPECT_EQ(settings.sound.soundMuted, c.muted) << c.typed;
        EXPECT_EQ(settings.sound.masterVolume, c.master) << c.typed;
        // Compares only the beginning of the newest line, because the rest describes the device.
        EXPECT_EQ(log.begin()->rfind(c.answer, 0), 0u) << c.typed << ": " << *log.begin();
    }
    // "sound on" and each volume tried a device, and the log says why there
    // is none.
    int tries = 0;
    for (const std::string& line : log)
    {
        tries += line.rfind("No sound: no audio driver would start", 0) == 0 ? 1 : 0;
    }
    // The volumes 35, 0 and 100 and the one "sound on" make four tries. Switching off, asking for
    // the state and refused words make none. The log is not cleared between rows, so it still
    // holds them all.
    EXPECT_EQ(tries, 4);
    settings = CSettings();
}

// "renderscale" takes one of the three scales, with or without "%", and
// alone says the scale; anything else is refused and changes nothing.
TEST_F(ConsoleCommands, RenderScaleTakesTheThreeScales)
{
    struct Case
    {
        const char* typed;
        int32_t scale;
        const char* answer;
    };
    // Each row starts from the scale the last one left: the bare word and the three refusals all
    // expect the 50 set by the second row.
    const Case cases[] = {
        {"renderscale 75", 75, "Render scale 75 %"},
        {"RENDERSCALE 50%", 50, "Render scale 50 %"},
        {"renderscale", 50, "Render scale 50 %"},
        {"renderscale 60", 50, "renderscale takes 100, 75 or 50: not 60"},
        {"renderscale 0", 50, "renderscale takes 100, 75 or 50: not 0"},
        {"renderscale big", 50, "renderscale takes 100, 75 or 50: not big"},
        {"renderscale   100", 100, "Render scale 100 %"},
    };
    for (const Case& c : cases)
    {
        ExecuteCommand(c.typed);
        EXPECT_EQ(settings.graphics.renderScale, c.scale) << c.typed;
        EXPECT_EQ(*log.begin(), c.answer) << c.typed;
    }
    settings = CSettings();
}

// "language" takes auto or a language's code and answers in the language
// chosen; anything else is refused and changes nothing.
TEST_F(ConsoleCommands, LanguageSwitchesTheTextsAtOnce)
{
    // Starts in English with the catalogues of the runtime folder, which the rows need for their
    // answers in other languages.
    StartTranslations(std::string(VALDORAN_RUNTIME_DIR) + "/locale/", "en");
    struct Case
    {
        const char* typed;
        const char* language;
        const char* answer;
    };
    // The order matters: "it" is refused in German because the rows before it chose German. "auto"
    // is stored as an empty string, not as the word.
    const Case cases[] = {
        {"language de", "de", "Sprache: Deutsch"},
        {"language", "de", "Sprache: Deutsch"},
        {"language it", "de", "language nimmt auto, en, de, fr oder es: nicht it"},
        {"LANGUAGE FR", "fr", "Langue : Français"},
        {"language es", "es", "Idioma: Español"},
        {"language en", "en", "Language: English"},
        {"language auto", "", nullptr}, // answered in the desktop's language
    };
    for (const Case& c : cases)
    {
        ExecuteCommand(c.typed);
        EXPECT_EQ(settings.display.language, c.language) << c.typed;
        if (c.answer != nullptr)
        {
            EXPECT_EQ(*log.begin(), c.answer) << c.typed;
        }
    }
    // The last row may have left the texts in another language, and other tests compare English
    // answers, so the language is switched back along with the settings.
    ApplyLanguage("en");
    settings = CSettings();
}

// During a match "exit" asks first; only an "exit" right after leaves.
TEST_F(ConsoleCommands, ExitDuringAMatchAsksFirst)
{
    screen->mode = Playing;
    ExecuteCommand("exit");
    EXPECT_FALSE(QuitPosted());
    EXPECT_EQ(*log.begin(), "A match is running: type exit again to leave the program");
    ExecuteCommand("fpsoff"); // anything else drops the question
    // Counts as a first "exit" again, because the command between dropped the question; it must
    // only ask.
    ExecuteCommand("exit");
    EXPECT_FALSE(QuitPosted());
    // The confirming word is accepted in another letter case too.
    ExecuteCommand("EXIT");
    EXPECT_TRUE(QuitPosted());
    // The screen is shared with tests that do not use this fixture and so do not get its SetUp.
    screen->mode = MainMenu;
}

TEST(ChatLine, NetworkGameLogsTheLocalNameAndEveryLineResetsTheInput)
{
    CConsole box(440, 10, 500, 150, 30, 230, 30, 255, 255, 255);
    chatBox = &box;
    // Chat has a log of its own, apart from the message log the commands answer in.
    box.lines = &netStatus->chatLines;
    box.onEnter = SendChatLine;
    struct Case
    {
        bool network;
        bool redIsLocal;
        const char* text;
        const char* wantLine; // null: nothing logged
    };
    // The name in brackets is that of the local side: Ann, player 0, when red is local, otherwise
    // Bob. An empty line, or one typed outside a network game, logs nothing.
    const Case cases[] = {
        {true, true, "hello there", "[Ann] hello there"},
        {true, false, "gg", "[Bob] gg"},
        {true, true, "", nullptr},
        {false, true, "nobody hears this", nullptr},
    };
    settings.SetPlayerName(0, "Ann");
    settings.SetPlayerName(1, "Bob");
    for (const Case& c : cases)
    {
        netStatus->chatLines.RemoveAll();
        settings.network.networkGame = c.network;
        settings.players.redIsLocal = c.redIsLocal;
        // Written straight into the input line, with the prompt and cursor mark that Submit has to
        // strip: ":> gg_" must arrive as "gg".
        box.inputLine = std::string(":> ") + c.text + "_";
        box.Submit();
        EXPECT_EQ(box.inputLine, ":> _") << c.text;
        if (c.wantLine == nullptr)
        {
            EXPECT_EQ(netStatus->chatLines.Count(), 0) << c.text;
        }
        else
        {
            // ASSERT, because the next line reads the first entry and there has to be one.
            ASSERT_EQ(netStatus->chatLines.Count(), 1) << c.text;
            EXPECT_EQ(*netStatus->chatLines.begin(), c.wantLine);
        }
    }
    // The box is a local variable, so the global must not keep pointing at it after the test.
    chatBox = nullptr;
    settings = CSettings();
}
