#include "app/console_commands.h"
#include "ui/frame_rate.h"

#include "common/log.h"
#include "common/settings.h"
#include "game/game.h"
#include "platform/sys_events.h"
#include "ui/console.h"

#include <gtest/gtest.h>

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
        {"exit/x", false},      {"/exit", false},  {"Exit", false},   {"exit ", false},
        {" exit", false},       {"", false},       {"e/exit", false}, {"exit x /exit", false},
        {"exit/ /exit", false}, {"exit\t/", true},
    };
    for (const Case& c : cases)
    {
        log.RemoveAll();
        Type(c.text);
        panel.Submit();
        EXPECT_EQ(QuitPosted(), c.quits) << '"' << c.text << '"';
        const bool unrecognised = log.Count() == 1 && *log.begin() == "Unrecognized command";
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
    EXPECT_EQ(log.Count(), 0);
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
    EXPECT_EQ(log.Count(), 0);
    settings = CSettings();
}

TEST_F(ConsoleCommands, WholeLineMustMatch)
{
    const char* const lines[] = {"close connection now", "fpson please", "FPSON", "reflection"};
    for (const char* line : lines)
    {
        log.RemoveAll();
        showFps = false;
        ExecuteCommand(line);
        EXPECT_EQ(log.Count(), 1) << line;
        EXPECT_EQ(*log.begin(), "Unrecognized command") << line;
        EXPECT_FALSE(showFps) << line;
    }
}

TEST(ChatLine, NetworkGameLogsTheLocalNameAndEveryLineResetsTheInput)
{
    CConsole box(440, 10, 500, 150, 30, 230, 30, 255, 255, 255);
    box.lines = &game.chatLines;
    box.onEnter = SendChatLine;
    chatBox = &box;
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
        game.chatLines.RemoveAll();
        settings.networkGame = c.network;
        settings.redIsLocal = c.redIsLocal;
        box.inputLine = std::string(":> ") + c.text + "_";
        box.Submit();
        EXPECT_EQ(box.inputLine, ":> _") << c.text;
        if (c.wantLine == nullptr)
        {
            EXPECT_EQ(game.chatLines.Count(), 0) << c.text;
        }
        else
        {
            ASSERT_EQ(game.chatLines.Count(), 1) << c.text;
            EXPECT_EQ(*game.chatLines.begin(), c.wantLine);
        }
    }
    chatBox = nullptr;
    settings = CSettings();
}
