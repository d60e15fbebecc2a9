// SPDX-License-Identifier: GPL-3.0-or-later
// The main menu asks what to play: the computer (at a strength chosen on the
// way in), two players here, or a network game (host or join). It opens on
// what was played last, and the strength page on the strength chosen last.
#include "app/settings_file.h"
#include "common/settings.h"
#include "input/screen_actions.h"
#include "input/screens_fixture.h"
#include "net/connection.h"
#include "net/link_state.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
// Settings before the menu opens, the keys pressed in it, and what then
// holds. `opens` is the entry the first page opens on.
struct Walk
{
    // Printed through SCOPED_TRACE, so a failed check names the row it came from.
    const char* what;
    bool network;
    SidePlayer red;
    SidePlayer green;
    // The remembered strength is held apart from who plays the sides. With red Easy, green Hard
    // and Easy here, Enter, Enter starts a game against Easy: the strength page opens on this
    // value, not on green's player.
    SidePlayer strength;
    int opens;
    std::vector<int> keys;
    GameMode wantMode;
    // Rows that end in play or waiting for a peer expect the first page, although their last key
    // may have been pressed on a page below it.
    int wantPage;
    int wantEntry; // the menu's selection afterwards (the in-game menu's in play)
    SidePlayer wantRed;
    SidePlayer wantGreen;
    SidePlayer wantStrength;
    bool wantNetwork;
    // Compared only while a network game waits for its peer. Other rows carry true, the value the
    // loop puts in the settings beforehand.
    bool wantHost;
};

constexpr int Enter = Key::Enter;
constexpr int Esc = Key::Escape;
constexpr int Up = Key::Up;
constexpr int Down = Key::Down;

// clang-format off
const Walk Walks[] = {
    {"two people last: opens on two players, Enter plays it", false, Person, Person, ComputerMedium,
     TwoPlayersEntry, {Enter}, Playing, CMenu::MainPage, 0, Person, Person, ComputerMedium, false, true},
    {"the computer last: Enter, Enter plays it again at its strength", false, Person, ComputerHard, ComputerHard,
     PlayComputerEntry, {Enter, Enter}, Playing, CMenu::MainPage, 0, Person, ComputerHard, ComputerHard, false, true},
    {"Easy chosen on the way in is remembered", false, Person, Person, ComputerMedium,
     TwoPlayersEntry, {Up, Enter, Up, Enter}, Playing, CMenu::MainPage, 0, Person, ComputerEasy, ComputerEasy, false, true},
    {"the person keeps green, the computer takes red", false, ComputerMedium, Person, ComputerMedium,
     PlayComputerEntry, {Enter, Down, Enter}, Playing, CMenu::MainPage, 0, ComputerHard, Person, ComputerHard, false, true},
    {"the computer on both sides: the person takes red", false, ComputerEasy, ComputerHard, ComputerEasy,
     PlayComputerEntry, {Enter, Enter}, Playing, CMenu::MainPage, 0, Person, ComputerEasy, ComputerEasy, false, true},
    {"two players here: both sides people again", false, Person, ComputerHard, ComputerHard,
     PlayComputerEntry, {Down, Enter}, Playing, CMenu::MainPage, 0, Person, Person, ComputerHard, false, true},
    {"Esc on the strength page goes back", false, Person, Person, ComputerMedium,
     TwoPlayersEntry, {Up, Enter, Esc}, MainMenu, CMenu::MainPage, TwoPlayersEntry, Person, Person, ComputerMedium, false, true},
    {"Back on the strength page goes back", false, Person, Person, ComputerMedium,
     TwoPlayersEntry, {Up, Enter, Down, Down, Enter}, MainMenu, CMenu::MainPage, TwoPlayersEntry, Person, Person, ComputerMedium, false, true},
    {"Esc on the first page stays", false, Person, Person, ComputerMedium,
     TwoPlayersEntry, {Esc}, MainMenu, CMenu::MainPage, TwoPlayersEntry, Person, Person, ComputerMedium, false, true},
    {"host a game", false, Person, Person, ComputerMedium,
     TwoPlayersEntry, {Down, Enter, Enter}, MainMenu, CMenu::MainPage, NetworkGameEntry, Person, Person, ComputerMedium, true, true},
    {"join a game", false, Person, Person, ComputerMedium,
     TwoPlayersEntry, {Down, Enter, Down, Enter}, MainMenu, CMenu::MainPage, NetworkGameEntry, Person, Person, ComputerMedium, true, false},
    {"a network game last: opens on it", true, Person, Person, ComputerMedium,
     NetworkGameEntry, {Enter}, MainMenu, CMenu::NetworkPage, HostEntry, Person, Person, ComputerMedium, true, true},
    {"Back on the network page goes back", false, Person, Person, ComputerMedium,
     TwoPlayersEntry, {Down, Enter, Up, Enter}, MainMenu, CMenu::MainPage, TwoPlayersEntry, Person, Person, ComputerMedium, false, true},
};
// clang-format on

class MainMenuWalk : public Screens
{
};
} // namespace

// The rows share one fixture, so each pass writes the settings it depends on and afterwards closes
// the match or the waiting link it started. Without that, a row would begin in the state the row
// before it left.
TEST_F(MainMenuWalk, EachWayInPlaysWhatItSaysAndRemembersIt)
{
    for (const Walk& walk : Walks)
    {
        SCOPED_TRACE(walk.what);
        // The settings go in before ShowPage, because the entry the first page opens on follows
        // from them.
        settings.network.networkGame = walk.network;
        // Starting from true makes the join row meaningful: it expects false, so the menu must
        // have written the choice.
        settings.network.hostGame = true;
        settings.players.redIsLocal = true;
        settings.players.greenIsLocal = !walk.network;
        settings.players.playedBy[RedSide] = walk.red;
        settings.players.playedBy[GreenSide] = walk.green;
        settings.players.computerStrength = walk.strength;
        screen->mode = MainMenu;
        menu->ShowPage(CMenu::MainPage);
        EXPECT_EQ(menu->selected, walk.opens);
        // In the Easy row, Up moves from two players to the computer, Enter opens the strength
        // page on Medium, Up moves to Easy and the last Enter starts the match.
        for (const int key : walk.keys)
        {
            Press(key);
        }
        EXPECT_EQ(screen->mode, walk.wantMode);
        EXPECT_EQ(menu->page, walk.wantPage);
        EXPECT_EQ(menu->selected, walk.wantEntry);
        // The arrow's place depends on the number of entries as well as the selection, so it is
        // worked out for the menu now showing.
        EXPECT_EQ(menu->arrowY, CMenu::ArrowTop(menu->Entries(), walk.wantEntry));
        // Backing out of the strength page leaves this as it was, and so does choosing two
        // players: that row still expects Hard.
        EXPECT_EQ(settings.players.computerStrength, walk.wantStrength);
        EXPECT_EQ(settings.network.networkGame, walk.wantNetwork);
        if (walk.wantMode == Playing || NetWaiting())
        {
            // The choice is in the settings file before the match begins.
            CSettings read;
            // Loading into a separate object compares what was written to disk, not the live
            // settings. Rows that merely move between pages skip this, as they start nothing.
            LoadSettingsFile(read);
            EXPECT_EQ(read.players.computerStrength, walk.wantStrength);
            EXPECT_EQ(read.network.networkGame, walk.wantNetwork);
            EXPECT_EQ(read.players.playedBy[RedSide], walk.wantRed);
            EXPECT_EQ(read.players.playedBy[GreenSide], walk.wantGreen);
        }
        // Once a match runs, the session is asked who plays; otherwise the sides are checked in
        // the settings, where these rows expect two people still.
        if (walk.wantMode == Playing)
        {
            EXPECT_EQ(matchSession->PlayedBy(RedSide), walk.wantRed);
            EXPECT_EQ(matchSession->PlayedBy(GreenSide), walk.wantGreen);
            EXPECT_TRUE(matchSession->PlayedHere(RedSide) && matchSession->PlayedHere(GreenSide));
            CloseGame();
        }
        else
        {
            EXPECT_EQ(settings.players.playedBy[RedSide], walk.wantRed);
            EXPECT_EQ(settings.players.playedBy[GreenSide], walk.wantGreen);
        }
        // A network game waits for its peer on the waiting screen, over the
        // first page: the host's side (red, here) moves first.
        EXPECT_EQ(NetWaiting(), walk.wantNetwork && walk.wantPage == CMenu::MainPage);
        // This tests the live state, so Esc is pressed only when there is a wait to cancel.
        if (NetWaiting())
        {
            EXPECT_EQ(settings.network.hostGame, walk.wantHost);
            EXPECT_EQ(settings.players.redIsLocal, true);
            EXPECT_EQ(settings.players.greenIsLocal, false);
            // Both ends see their own side as red. A joining player therefore expects green first,
            // which is the host seen from here.
            EXPECT_EQ(settings.players.firstPlayer, walk.wantHost ? RedSide : GreenSide);
            Press(Esc);
            EXPECT_FALSE(NetWaiting());
            // Esc must also drop the link, or the next row would start with one still open.
            EXPECT_EQ(netLink->state, Idle);
        }
    }
}

// A click on an entry of a page does what Enter does on it.
TEST_F(MainMenuWalk, AClickOnAPageEntryDoesWhatEnterDoes)
{
    screen->mode = MainMenu;
    menu->ShowPage(CMenu::StrengthPage);
    // Entries count from 0: Easy, Medium, Hard, then Back at 3.
    const int hard = 2;
    // The height comes from ArrowTop, so the click follows the page's layout for its number of
    // entries.
    OnLeftClick(400, 150 + CMenu::ArrowTop(CMenu::StrengthEntryCount, hard) + 15);
    // An assertion that stops the test, since the lines below need a running match.
    ASSERT_EQ(screen->mode, Playing);
    EXPECT_EQ(matchSession->PlayedBy(GreenSide), ComputerHard);
    CloseGame();
    screen->mode = MainMenu;
    // The network page comes second on purpose: the last check relies on the game against the
    // computer started above.
    menu->ShowPage(CMenu::NetworkPage);
    OnLeftClick(400, 150 + CMenu::ArrowTop(CMenu::NetworkEntryCount, NetworkBackEntry) + 15);
    EXPECT_EQ(menu->page, CMenu::MainPage);
    EXPECT_EQ(menu->selected, PlayComputerEntry) << "the computer was played last";
}
