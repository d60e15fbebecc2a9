// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/console_commands.h"
#include "ui/frame_rate.h"

#include "common/log.h"
#include "common/match_state.h"
#include "common/net_status.h"
#include "common/settings.h"
#include "platform/sys_events.h"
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
    CLog log;
    CConsole panel{0, 0, 800, 300, 30, 230, 30, 30, 30, 30};

    void SetUp() override
    {
        screen.mode = MainMenu;
        messageLog = &log;
        panel.lines = &log;
        panel.onEnter = ExecuteCommand;
        console = &panel;
    }
    void TearDown() override
    {
        console = nullptr;
        messageLog = nullptr;
    }

    void Type(const std::string& text)
    {
        for (const char ch : text)
        {
            panel.TypeChar(ch, 1);
        }
    }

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
    const Case cases[] = {
        {"exit", true},         {"exit /x", true}, {"exit /", true},  {"exit /a/b", false},
        {"exit/x", false},      {"/exit", false},  {"Exit", true},    {"exit ", false},
        {" exit", false},       {"", false},       {"e/exit", false}, {"exit x /exit", false},
        {"exit/ /exit", false}, {"exit\t/", true},
    };
    for (const Case& c : cases)
    {
        log.RemoveAll();
        Type(c.text);
        panel.Submit();
        EXPECT_EQ(QuitPosted(), c.quits) << '"' << c.text << '"';
        // The typed line is echoed, then answered.
        ASSERT_EQ(log.Count(), 2) << '"' << c.text << '"';
        EXPECT_EQ(*std::next(log.begin()), std::string(":> ") + c.text);
        const bool unrecognised = *log.begin() == std::string("Unrecognized command: ") + c.text +
                                                      " (type help for the list)";
        EXPECT_EQ(unrecognised, !c.quits) << '"' << c.text << '"';
        EXPECT_EQ(panel.inputLine, ":> _") << '"' << c.text << '"';
    }
}

TEST_F(ConsoleCommands, SettingsCommandsAndFrameCounter)
{
    settings.reflections = false;
    ExecuteCommand("reflections /on");
    EXPECT_TRUE(settings.reflections);
    ExecuteCommand("reflections");
    EXPECT_TRUE(settings.reflections);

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
    settings.showMoves = true;
    ExecuteCommand("hidemoves");
    EXPECT_FALSE(settings.showMoves);
    ExecuteCommand("hidemoves");
    EXPECT_FALSE(settings.showMoves);
    ExecuteCommand("showmoves");
    EXPECT_TRUE(settings.showMoves);
    EXPECT_EQ(*log.begin(), "Move marks shown");
    settings = CSettings();
}

TEST_F(ConsoleCommands, SetTheComputersPace)
{
    ExecuteCommand("PACE fast");
    EXPECT_EQ(settings.computerPace, FastPace);
    EXPECT_EQ(*log.begin(), "The computer plays fast");
    ExecuteCommand("pace normal");
    EXPECT_EQ(settings.computerPace, NormalPace);
    EXPECT_EQ(*log.begin(), "The computer plays at a normal pace");
    settings = CSettings();
}

TEST_F(ConsoleCommands, WholeLineMustMatch)
{
    const char* const lines[] = {"close connection now", "fpson please", "fps on", "reflection"};
    for (const char* line : lines)
    {
        log.RemoveAll();
        showFps = false;
        ExecuteCommand(line);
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
    const Case cases[] = {
        {"FPSON", "Frame rate shown"},
        {"FpsOff", "Frame rate hidden"},
        {"Reflections", "Reflections on"},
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
    const char* const names[] = {
        "help",        "exit",        "glstandard",       "phong",    "normalmap", "shadows",
        "reflections", "home",        "close connection", "fpson",    "fpsoff",    "showmoves",
        "hidemoves",   "pace normal", "pace fast",        "speedtest"};
    for (const char* name : names)
    {
        const std::string prefix = std::string("  ") + name + " - ";
        int lines = 0;
        for (const std::string& line : log)
        {
            lines += line.rfind(prefix, 0) == 0 ? 1 : 0;
        }
        EXPECT_EQ(lines, 1) << name;
    }
    EXPECT_EQ(log.Count(), 2 + static_cast<int>(std::size(names))); // the echo and the title
}

// During a match "exit" asks first; only an "exit" right after leaves.
TEST_F(ConsoleCommands, ExitDuringAMatchAsksFirst)
{
    screen.mode = Playing;
    ExecuteCommand("exit");
    EXPECT_FALSE(QuitPosted());
    EXPECT_EQ(*log.begin(), "A match is running: type exit again to leave the program");
    ExecuteCommand("fpsoff"); // anything else drops the question
    ExecuteCommand("exit");
    EXPECT_FALSE(QuitPosted());
    ExecuteCommand("EXIT");
    EXPECT_TRUE(QuitPosted());
    screen.mode = MainMenu;
}

TEST(ChatLine, NetworkGameLogsTheLocalNameAndEveryLineResetsTheInput)
{
    chatBox = new CConsole(440, 10, 500, 150, 30, 230, 30, 255, 255, 255);
    CConsole& box = *chatBox;
    box.lines = &netStatus.chatLines;
    box.onEnter = SendChatLine;
    struct Case
    {
        bool network;
        bool redIsLocal;
        const char* text;
        const char* wantLine; // null: nothing logged
    };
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
        netStatus.chatLines.RemoveAll();
        settings.networkGame = c.network;
        settings.redIsLocal = c.redIsLocal;
        box.inputLine = std::string(":> ") + c.text + "_";
        box.Submit();
        EXPECT_EQ(box.inputLine, ":> _") << c.text;
        if (c.wantLine == nullptr)
        {
            EXPECT_EQ(netStatus.chatLines.Count(), 0) << c.text;
        }
        else
        {
            ASSERT_EQ(netStatus.chatLines.Count(), 1) << c.text;
            EXPECT_EQ(*netStatus.chatLines.begin(), c.wantLine);
        }
    }
    settings = CSettings();
}
