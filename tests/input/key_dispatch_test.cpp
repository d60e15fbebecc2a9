// SPDX-License-Identifier: GPL-3.0-or-later
#include "input/key_dispatch.h"

#include "common/net_status.h"
#include "common/settings.h"
#include "input/screen_actions.h"
#include "input/screens_fixture.h"
#include "net/connection.h"
#include "net/link_state.h"
#include "platform/sys_events.h"
#include "render/frame.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
constexpr PickName RedDie3 = RedPickBase + 3; // square 3, shows 6: Up to square 12 is free
constexpr int RedDie3Index = 3;
constexpr int Console = Key::Console;

bool QuitPosted()
{
    bool quit = false;
    SysMessage message;
    while (SysPollMessage(&message))
    {
        quit = quit || message.type == SysMessageType::Quit;
    }
    return quit;
}

// One key press on one screen. Before it a local game has been started with
// red's die 3 selected, the console's line holds "ab" and the chat box's "cd".
struct Row
{
    const char* what;
    GameMode mode;
    ConsoleState consoleState;
    ConsoleState chatState;
    int entry;
    int vk;
    char typed;
    GameMode wantMode;
    ConsoleState wantConsole;
    ConsoleState wantChat;
    int wantSteps;
    const char* wantConsoleLine;
    const char* wantChatLine;
    int wantEntry;
    bool wantQuit;
};

// clang-format off
const Row Rows[] = {
    // The open console takes every key, and only the console.
    {"console: arrow",            Playing, Open, Closed, 0, Key::Up, 0,          Playing, Open, Closed, 0, ":> ab_", ":> cd_", 0, false},
    {"console: Esc",              Playing, Open, Closed, 0, Key::Escape, 0,      Playing, Open, Closed, 0, ":> ab_", ":> cd_", 0, false},
    {"console: letter",           Playing, Open, Closed, 0, Key::A, 'x',         Playing, Open, Closed, 0, ":> abx_", ":> cd_", 0, false},
    {"console: Backspace",        Playing, Open, Closed, 0, Key::Backspace, 0,   Playing, Open, Closed, 0, ":> a_", ":> cd_", 0, false},
    {"console: Enter",            Playing, Open, Closed, 0, Key::Enter, 0,       Playing, Open, Closed, 0, ":> _", ":> cd_", 0, false},
    {"console: console key",      Playing, Open, Closed, 0, Console, '`',        Playing, Closing, Closed, 0, ":> ab_", ":> cd_", 0, false},
    {"console: Insert",           Playing, Open, Closed, 0, Key::Insert, 0,      Playing, Open, Closed, 0, ":> ab_", ":> cd_", 0, false},
    {"console over chat: letter", Playing, Open, Open, 0, Key::A, 'x',           Playing, Open, Open, 0, ":> abx_", ":> cd_", 0, false},
    {"console in menu: Enter",    MainMenu, Open, Closed, 2, Key::Enter, 0,      MainMenu, Open, Closed, 0, ":> _", ":> cd_", 2, false},
    {"console in menu: Down",     InGameMenu, Open, Closed, 0, Key::Down, 0,     InGameMenu, Open, Closed, 0, ":> ab_", ":> cd_", 0, false},
    // An opening console takes the keys already (typed at once after the
    // console key, as a command often is); a closing one gives them back.
    {"opening: arrow",            Playing, Opening, Closed, 0, Key::Up, 0,       Playing, Opening, Closed, 0, ":> ab_", ":> cd_", 0, false},
    {"opening: letter",           Playing, Opening, Closed, 0, Key::A, 'x',      Playing, Opening, Closed, 0, ":> abx_", ":> cd_", 0, false},
    {"opening: Esc in play",      Playing, Opening, Closed, 0, Key::Escape, 0,   Playing, Opening, Closed, 0, ":> ab_", ":> cd_", 0, false},
    {"opening: console key",      Playing, Opening, Closed, 0, Console, '`',     Playing, Opening, Closed, 0, ":> ab_", ":> cd_", 0, false},
    {"closing: arrow",            Playing, Closing, Closed, 0, Key::Up, 0,       Playing, Closing, Closed, 1, ":> ab_", ":> cd_", 0, false},
    {"closing: console key",      MainMenu, Closing, Closed, 0, Console, '`',    MainMenu, Closing, Closed, 0, ":> ab_", ":> cd_", 0, false},
    // The main menu.
    {"main: Esc",                 MainMenu, Closed, Closed, 1, Key::Escape, 0,   MainMenu, Closed, Closed, 0, ":> ab_", ":> cd_", 1, false},
    {"main: Up wraps",            MainMenu, Closed, Closed, 0, Key::Up, 0,       MainMenu, Closed, Closed, 0, ":> ab_", ":> cd_", CMenu::FirstRowEntry + 2, false},
    {"main: Down",                MainMenu, Closed, Closed, 0, Key::Down, 0,     MainMenu, Closed, Closed, 0, ":> ab_", ":> cd_", 1, false},
    {"main: Down to the row",     MainMenu, Closed, Closed, 4, Key::Down, 0,     MainMenu, Closed, Closed, 0, ":> ab_", ":> cd_", CMenu::FirstRowEntry, false},
    {"main: Down wraps",          MainMenu, Closed, Closed, CMenu::FirstRowEntry + 2, Key::Down, 0, MainMenu, Closed, Closed, 0, ":> ab_", ":> cd_", 0, false},
    {"main: Enter on the computer", MainMenu, Closed, Closed, 0, Key::Enter, 0,  MainMenu, Closed, Closed, 0, ":> ab_", ":> cd_", 1, false},
    {"main: Enter on two players", MainMenu, Closed, Closed, 1, Key::Enter, 0,   Playing, Closed, Closed, 0, ":> ab_", ":> _", 0, false},
    {"main: Enter on network",    MainMenu, Closed, Closed, 2, Key::Enter, 0,    MainMenu, Closed, Closed, 0, ":> ab_", ":> cd_", 0, false},
    {"main: Enter on settings",   MainMenu, Closed, Closed, 3, Key::Enter, 0,    MainMenu, Closed, Closed, 0, ":> ab_", ":> cd_", 3, false},
    {"main: Enter on quit",       MainMenu, Closed, Closed, 4, Key::Enter, 0,    MainMenu, Closed, Closed, 0, ":> ab_", ":> cd_", 4, true},
    {"main: console key",         MainMenu, Closed, Closed, 0, Console, '`',     MainMenu, Opening, Closed, 0, ":> ab_", ":> cd_", 0, false},
    {"main: Insert",              MainMenu, Closed, Closed, 0, Key::Insert, 0,   MainMenu, Closed, Closed, 0, ":> ab_", ":> cd_", 0, false},
    {"main: letter, chat open",   MainMenu, Closed, Open, 0, Key::A, 'x',        MainMenu, Closed, Open, 0, ":> ab_", ":> cd_", 0, false},
    // The in-game menu.
    {"in-game: Esc resumes",      InGameMenu, Closed, Closed, 1, Key::Escape, 0, Playing, Closed, Closed, 0, ":> ab_", ":> cd_", 1, false},
    {"in-game: Enter on resume",  InGameMenu, Closed, Closed, 0, Key::Enter, 0,  Playing, Closed, Closed, 0, ":> ab_", ":> cd_", 0, false},
    {"in-game: Enter on settings",InGameMenu, Closed, Closed, 1, Key::Enter, 0,  InGameMenu, Closed, Closed, 0, ":> ab_", ":> cd_", 1, false},
    {"in-game: Enter on end",     InGameMenu, Closed, Open, 2, Key::Enter, 0,    MainMenu, Closed, Closed, 0, ":> ab_", ":> cd_", 1, false},
    {"in-game: Up",               InGameMenu, Closed, Closed, 1, Key::Up, 0,     InGameMenu, Closed, Closed, 0, ":> ab_", ":> cd_", 0, false},
    {"in-game: console key",      InGameMenu, Closed, Closed, 0, Console, '`',   InGameMenu, Opening, Closed, 0, ":> ab_", ":> cd_", 0, false},
    {"in-game: Delete",           InGameMenu, Closed, Closed, 0, Key::Delete, 0, InGameMenu, Closed, Closed, 0, ":> ab_", ":> cd_", 0, false},
    // Play.
    {"play: Up steps",            Playing, Closed, Closed, 0, Key::Up, 0,        Playing, Closed, Closed, 1, ":> ab_", ":> cd_", 0, false},
    {"play: Down off the board",  Playing, Closed, Closed, 0, Key::Down, 0,      Playing, Closed, Closed, 0, ":> ab_", ":> cd_", 0, false},
    {"play: Esc opens on entry 0",Playing, Closed, Closed, 2, Key::Escape, 0,    InGameMenu, Closed, Closed, 0, ":> ab_", ":> cd_", 0, false},
    {"play: Insert, no network",  Playing, Closed, Closed, 0, Key::Insert, 0,    Playing, Closed, Closed, 0, ":> ab_", ":> cd_", 0, false},
    {"play: console key",         Playing, Closed, Closed, 0, Console, '`',      Playing, Opening, Closed, 0, ":> ab_", ":> cd_", 0, false},
    {"play: unnamed key",         Playing, Closed, Closed, 0, Key::F1 + 4, 0,    Playing, Closed, Closed, 0, ":> ab_", ":> cd_", 0, false},
    // Play with the chat box open: it takes the key, which then also acts in the game.
    {"chat: letter",              Playing, Closed, Open, 0, Key::A, 'x',         Playing, Closed, Open, 0, ":> ab_", ":> cdx_", 0, false},
    {"chat: arrow steps too",     Playing, Closed, Open, 0, Key::Up, 0,          Playing, Closed, Open, 1, ":> ab_", ":> cd_", 0, false},
    {"chat: Backspace",           Playing, Closed, Open, 0, Key::Backspace, 0,   Playing, Closed, Open, 0, ":> ab_", ":> c_", 0, false},
    {"chat: Enter outside a network game", Playing, Closed, Open, 0, Key::Enter, 0, Playing, Closed, Open, 0, ":> ab_", ":> _", 0, false},
    {"chat: Insert closes it",    Playing, Closed, Open, 0, Key::Insert, 0,      Playing, Closed, Closed, 0, ":> ab_", ":> cd_", 0, false},
    {"chat: console key",         Playing, Closed, Open, 0, Console, '`',        Playing, Opening, Open, 0, ":> ab_", ":> cd`_", 0, false},
    {"chat: Esc",                 Playing, Closed, Open, 0, Key::Escape, 0,      InGameMenu, Closed, Open, 0, ":> ab_", ":> cd_", 0, false},
};
// clang-format on

class KeyDispatch : public Screens
{
  protected:
    void Prepare(const Row& row)
    {
        settings.network.networkGame = false;
        StartGame();
        SelectPiece(RedDie3Index);
        screen->mode = row.mode;
        // The main menu shows its own entries (only when no match runs, in
        // the program).
        menu->inGame = row.mode != MainMenu;
        menu->page = CMenu::MainPage;
        menu->Select(0);
        screen->cursorFree = true;
        console->state = row.consoleState;
        console->progress = 0.5f;
        console->inputLine = ":> ab_";
        chatBox->state = row.chatState;
        chatBox->inputLine = ":> cd_";
        while (menu->selected != row.entry)
        {
            menu->MoveDown();
        }
        QuitPosted();
        messageLog->RemoveAll();
    }
};
} // namespace

TEST_F(KeyDispatch, EachScreenTakesItsKeys)
{
    for (const Row& row : Rows)
    {
        Prepare(row);
        Press(row.vk, row.typed);
        EXPECT_EQ(screen->mode, row.wantMode) << row.what;
        EXPECT_EQ(console->state, row.wantConsole) << row.what;
        EXPECT_EQ(chatBox->state, row.wantChat) << row.what;
        EXPECT_EQ(matchSession->Match().Move().stepCount, row.wantSteps) << row.what;
        EXPECT_EQ(console->inputLine, row.wantConsoleLine) << row.what;
        EXPECT_EQ(chatBox->inputLine, row.wantChatLine) << row.what;
        EXPECT_EQ(menu->selected, row.wantEntry) << row.what;
        EXPECT_EQ(menu->arrowY, menu->ArrowYOf(row.wantEntry)) << row.what;
        EXPECT_EQ(QuitPosted(), row.wantQuit) << row.what;
    }
}

TEST_F(KeyDispatch, MenuEntriesStartAndCloseTheGame)
{
    settings.network.networkGame = false;
    ASSERT_EQ(menu->selected, TwoPlayersEntry) << "two people played last";
    Press(Key::Enter);
    EXPECT_EQ(screen->mode, Playing);
    EXPECT_TRUE(menu->inGame);
    EXPECT_TRUE(Logged("Starting game"));

    Press(Key::Escape);
    Press(Key::Up); // to the row above the panel: the move list shown, in play
    ASSERT_EQ(menu->selected, CMenu::ResumeEntry);
    Press(Key::Enter);
    EXPECT_TRUE(moveListShown);
    EXPECT_EQ(screen->mode, Playing);
    Press(Key::Escape);
    Press(Key::Up);
    Press(Key::Up); // round to the last row beside the panel, "Resign"
    ASSERT_EQ(menu->selected, CMenu::FirstRowEntry + menu->RowCount() - 1);
    for (int row = 0; row < menu->RowCount(); ++row)
    {
        Press(Key::Up); // through the rows to the panel's last entry
    }
    ASSERT_EQ(menu->selected, SuggestEntry);
    Press(Key::Up);
    ASSERT_EQ(menu->selected, QuitOrEndEntry);
    chatBox->ToggleInstant();
    Press(Key::Enter);
    EXPECT_EQ(screen->mode, MainMenu);
    EXPECT_FALSE(menu->inGame);
    EXPECT_EQ(chatBox->state, Closed);
    EXPECT_TRUE(Logged("Closing game"));
    // The main menu opens on what was played: one Enter does not quit.
    EXPECT_EQ(menu->selected, TwoPlayersEntry);
}

// The waiting screen takes the keys while the connection is set up: the
// menu's Enter does nothing there, Esc stops it, and the entry starts again.
TEST_F(KeyDispatch, NetworkStartEntryWaitsForTheConnectionEveryTime)
{
    settings.network.networkGame = true;
    menu->ShowPage(CMenu::MainPage);
    for (int attempt = 0; attempt < 2; ++attempt)
    {
        ASSERT_EQ(menu->selected, NetworkGameEntry) << "a network game was played last";
        Press(Key::Enter);
        ASSERT_EQ(menu->page, CMenu::NetworkPage);
        ASSERT_EQ(menu->selected, HostEntry);
        Press(Key::Enter);
        EXPECT_EQ(netLink->state, Starting);
        EXPECT_TRUE(NetWaiting());
        Press(Key::Enter);
        Press(Key::Down);
        EXPECT_EQ(netLink->state, Starting) << "the menu under the waiting screen takes nothing";
        EXPECT_EQ(menu->page, CMenu::MainPage);
        EXPECT_EQ(menu->selected, NetworkGameEntry);
        Press(Key::Escape);
        EXPECT_EQ(netLink->state, Idle);
        EXPECT_FALSE(NetWaiting());
        EXPECT_EQ(screen->mode, MainMenu);
    }
    EXPECT_FALSE(Logged("Starting game"));
    settings.network.networkGame = false;
}

TEST_F(KeyDispatch, MouseLookAndLightKeys)
{
    settings.network.networkGame = false;
    StartGame();
    ASSERT_TRUE(screen->cursorFree);
    Press(Key::F1);
    EXPECT_FALSE(screen->cursorFree);
    Press(Key::F1);
    EXPECT_TRUE(screen->cursorFree);

    // Esc frees a captured cursor; resuming does not capture it again.
    Press(Key::F1);
    Press(Key::Escape);
    EXPECT_TRUE(screen->cursorFree);
    EXPECT_EQ(screen->mode, InGameMenu);
    Press(Key::Enter);
    EXPECT_EQ(screen->mode, Playing);
    EXPECT_TRUE(screen->cursorFree);

    EXPECT_FALSE(lightKeysOn);
    Press(Key::F2);
    EXPECT_TRUE(lightKeysOn);
    Press(Key::F2);
    EXPECT_FALSE(lightKeysOn);
}

TEST_F(KeyDispatch, ArrowAndDeleteWaitForTheRollToEnd)
{
    settings.network.networkGame = false;
    StartGame();
    SelectPiece(RedDie3Index);
    const CMatch& match = matchSession->Match();

    Press(Key::Up);
    ASSERT_EQ(match.Move().stepCount, 1);
    Press(Key::Up); // still rolling
    Press(Key::Delete);
    EXPECT_EQ(match.Move().stepCount, 1);
    EXPECT_EQ(match.NameAt(12), RedDie3);

    ASSERT_TRUE(FinishRolls());
    Press(Key::Up); // a held key goes on once the roll has ended
    EXPECT_EQ(match.Move().stepCount, 2);
    EXPECT_EQ(match.NameAt(21), RedDie3);
    ASSERT_TRUE(FinishRolls());

    // With the chat box open, Delete reaches it and still takes the step back.
    chatBox->ToggleInstant();
    Press(Key::Delete);
    EXPECT_EQ(match.Move().stepCount, 1);
    EXPECT_EQ(match.Move().movesLeft, 5);
    EXPECT_EQ(match.NameAt(12), RedDie3);
    EXPECT_EQ(match.NameAt(21), EmptySquare);
    EXPECT_EQ(chatBox->inputLine, ":> _");
}

namespace
{
int settingsOpened = 0;
void CountSettingsOpened(GameMode)
{
    ++settingsOpened;
}

// What a menu entry did: the screen, a quit request, the settings dialog.
struct Outcome
{
    GameMode mode;
    bool quit;
    int settings;
    bool operator==(const Outcome&) const = default;
};

class MenuMouse : public KeyDispatch
{
  protected:
    void SetUp() override
    {
        KeyDispatch::SetUp();
        screenHooks.openGameSettings = CountSettingsOpened;
        settingsOpened = 0;
    }
    void TearDown() override
    {
        screenHooks.openGameSettings = nullptr;
        KeyDispatch::TearDown();
    }

    // Puts the screen in `mode` (a game runs for the in-game menu) with
    // entry 0 selected and the log empty.
    void Show(GameMode mode)
    {
        settings.network.networkGame = false;
        if (mode == InGameMenu)
        {
            StartGame();
        }
        else if (hud != nullptr)
        {
            CloseGame();
        }
        screen->mode = mode;
        menu->page = CMenu::MainPage;
        menu->Select(0);
        settingsOpened = 0;
        QuitPosted();
    }

    Outcome Result() { return {screen->mode, QuitPosted(), settingsOpened}; }

    // The middle of an entry's label in the 800 x 600 window.
    static void EntryPoint(int entry, int* x, int* y)
    {
        *x = 400;
        *y = 150 + CMenu::ArrowTop(menu->Entries(), entry) + 15;
    }
};
} // namespace

// A click on each entry of both menus does what Enter does on it.
TEST_F(MenuMouse, AClickOnEachEntryDoesWhatEnterDoes)
{
    for (GameMode mode : {MainMenu, InGameMenu})
    {
        const int entries = mode == InGameMenu ? CMenu::InGameEntryCount : CMenu::MainEntryCount;
        for (int entry = 0; entry < entries; ++entry)
        {
            SCOPED_TRACE(std::to_string(mode) + " entry " + std::to_string(entry));
            Show(mode);
            menu->Select(entry);
            Press(Key::Enter);
            const Outcome byKey = Result();

            Show(mode);
            int x = 0;
            int y = 0;
            EntryPoint(entry, &x, &y);
            OnLeftClick(x, y);
            EXPECT_EQ(Result(), byKey);
        }
    }
}

TEST_F(MenuMouse, HoverSelectsTheEntryUnderThePointerAndClicksElsewhereDoNothing)
{
    Show(MainMenu);
    int x = 0;
    int y = 0;
    // Start-up puts the cursor in the middle, over entry 2: that first
    // report selects nothing, so Enter still plays what was played last.
    EntryPoint(2, &x, &y);
    OnMouseMove(x, y);
    EXPECT_EQ(menu->selected, 0);
    EntryPoint(3, &x, &y);
    OnMouseMove(x, y);
    EXPECT_EQ(menu->selected, 3);
    EXPECT_EQ(menu->arrowY, 181);
    OnMouseMove(20, 20); // off the panel: the selection stays
    EXPECT_EQ(menu->selected, 3);
    OnLeftClick(20, 20);
    OnLeftClick(400, 150 + 5); // the panel's top edge, above every entry
    EXPECT_EQ(Result(), (Outcome{MainMenu, false, 0}));
    // With the console open the menu takes no mouse.
    console->state = Open;
    EntryPoint(0, &x, &y);
    OnMouseMove(x, y);
    OnLeftClick(x, y);
    EXPECT_EQ(menu->selected, 3);
    EXPECT_EQ(screen->mode, MainMenu);
}

// After a win the band's two choices answer to Enter and Esc and to clicks.
TEST_F(MenuMouse, TheWinnerBandsChoicesPlayAgainOrLeave)
{
    struct Case
    {
        const char* what;
        bool click;
        bool playAgain;
    };
    for (const Case& c :
         {Case{"Enter", false, true}, Case{"Esc", false, false},
          Case{"click Play again", true, true}, Case{"click Main menu", true, false}})
    {
        SCOPED_TRACE(c.what);
        Show(InGameMenu);
        screen->mode = Playing;
        ReplaceMatch([](CMatch& match) { match.SetWinner(GreenSide); });
        hud->Layout();
        messageLog->RemoveAll();
        if (c.click)
        {
            const HudRect& r = c.playAgain ? hud->playAgainButton : hud->mainMenuButton;
            OnLeftClick((r.left + r.right) / 2, (r.top + r.bottom) / 2);
        }
        else
        {
            Press(c.playAgain ? Key::Enter : Key::Escape);
        }
        EXPECT_EQ(matchSession->Match().Winner(), NoWinner);
        EXPECT_TRUE(Logged("Closing game"));
        EXPECT_EQ(Logged("Starting game"), c.playAgain);
        EXPECT_EQ(screen->mode, c.playAgain ? Playing : MainMenu);
        EXPECT_EQ(menu->selected, c.playAgain ? 0 : TwoPlayersEntry);
    }
}

// Home brings a flown camera back behind the side it was placed behind,
// without moving the light; each turn at one computer does the same.
TEST_F(KeyDispatch, HomeAndEachTurnReturnTheFlownCamera)
{
    settings.network.networkGame = false;
    settings.players.firstPlayer = RedSide;
    StartGame();
    const Vec3 home = camera->eye; // behind red's home row
    const auto fly = [this]
    {
        camera->eye = {5.0f, 90.0f, 40.0f};
        camera->target = {30.0f, 0.0f, 40.0f};
    };
    fly();
    lightPosition[0] = 7.0f;
    Press(Key::Home);
    EXPECT_EQ(camera->eye.x, home.x);
    EXPECT_EQ(camera->eye.y, home.y);
    EXPECT_EQ(camera->target.x, 0.0f);
    EXPECT_EQ(camera->target.z, 0.0f);
    EXPECT_EQ(lightPosition[0], 7.0f);

    // A key's one step ends red's turn; the frame's update step that takes
    // it brings the camera back for green.
    fly();
    SelectPiece(KeyIndex);
    Press(Key::Up);
    ASSERT_EQ(matchSession->Match().SideToMove(), GreenSide);
    matchAnimation->Update(0.0f, *matchSession);
    EXPECT_EQ(camera->eye.x, home.x);
    EXPECT_EQ(camera->eye.z, home.z);
}

// The chat box opens only in a network game and says why otherwise; a full
// line says so; each match starts with an empty box.
TEST_F(KeyDispatch, ChatBoxRules)
{
    settings.network.networkGame = false;
    StartGame();
    Press(Key::Insert);
    EXPECT_EQ(chatBox->state, Closed);
    EXPECT_EQ(feedback.notice, ChatNeedsNetworkText);

    chatBox->state = Open;
    for (int i = 0; i < CConsole::MaxTypedCharacters; ++i)
    {
        Press(Key::A, 'a');
    }
    feedback.Clear();
    EXPECT_EQ(chatBox->TypedText().size(), 51u);
    Press(Key::A, 'a');
    EXPECT_EQ(chatBox->TypedText().size(), 51u);
    EXPECT_EQ(feedback.notice, ChatLineFullText);
    Press(Key::Insert); // an open box closes in any game
    EXPECT_EQ(chatBox->state, Closed);

    netStatus->chatLines.AddLine("[Ann] from the last match");
    CloseGame();
    StartGame();
    EXPECT_EQ(netStatus->chatLines.Count(), 0);
    EXPECT_EQ(chatBox->inputLine, ":> _");
}

// M mutes and unmutes in the menus and in play, and says so in play; typed
// into the console or the chat box it is only a letter.
TEST_F(KeyDispatch, MMutesAndUnmutesTheSoundUnlessItIsTyped)
{
    struct Case
    {
        const char* what;
        GameMode mode;
        ConsoleState consoleState;
        ConsoleState chatState;
        bool mutes;
    };
    const Case cases[] = {
        {"main menu", MainMenu, Closed, Closed, true},
        {"in-game menu", InGameMenu, Closed, Closed, true},
        {"play", Playing, Closed, Closed, true},
        {"console open", Playing, Open, Closed, false},
        {"chat box open", Playing, Closed, Open, false},
    };
    for (const Case& c : cases)
    {
        Row row{};
        row.mode = c.mode;
        row.consoleState = c.consoleState;
        row.chatState = c.chatState;
        Prepare(row);
        settings.sound.soundMuted = false;
        feedback.Clear();
        Press(MuteKey, 'm');
        EXPECT_EQ(settings.sound.soundMuted, c.mutes) << c.what;
        EXPECT_EQ(feedback.notice, c.mutes ? SoundOffText : "") << c.what;
        EXPECT_EQ(screen->mode, c.mode) << c.what;
        if (c.mutes)
        {
            Press(MuteKey, 'm');
            EXPECT_FALSE(settings.sound.soundMuted) << c.what;
            EXPECT_EQ(feedback.notice, SoundOnText) << c.what;
        }
        else
        {
            const CConsole* typedInto = c.consoleState == Open ? console : chatBox;
            EXPECT_EQ(typedInto->inputLine, c.consoleState == Open ? ":> abm_" : ":> cdm_")
                << c.what;
        }
        CloseGame();
    }
}
