// SPDX-License-Identifier: GPL-3.0-or-later
#include "input/screen_actions.h"

#include "common/translate.h"
#include "input/replay_controls.h"

#include "ai/computer_player.h"
#include "input/how_to_play_pages.h"
#include "input/match_actions.h"
#include "audio/sound_player.h"
#include "common/match_state.h"
#include "common/settings.h"
#include "net/connection.h"
#include "platform/sys_events.h"
#include "platform/sys_input.h"
#include "ui/feedback.h"
#include "ui/menu.h"

ScreenHooks screenHooks;

namespace
{
void Call(void (*hook)())
{
    if (hook != nullptr)
    {
        hook();
    }
}

void OpenGameSettings(GameMode mode)
{
    if (screenHooks.openGameSettings != nullptr)
    {
        screenHooks.openGameSettings(mode);
    }
}

void SelectFirstEntry()
{
    if (menu != nullptr)
    {
        menu->page = CMenu::MainPage;
        menu->Select(menu->FirstEntry());
    }
}

void StartOrConnect()
{
    if (!settings.network.networkGame)
    {
        Call(screenHooks.startGame);
        return;
    }
    // Any earlier attempt is closed first, so each begins from a clean
    // socket. The frame loop then connects, and the game starts when the
    // other name arrives.
    CloseConnection();
    netLink->state = Starting;
}

// A row under the panel: the match as a whole. In the in-game menu the
// match is shown again first, so that what the row did is seen.
void MenuRowEntry(CMenu::Row row)
{
    if (screen->mode == InGameMenu)
    {
        screen->mode = Playing;
    }
    switch (row)
    {
    case CMenu::Row::SaveMatch:
        Call(screenHooks.saveMatch);
        return;
    case CMenu::Row::OpenMatch:
        Call(screenHooks.openMatch);
        return;
    case CMenu::Row::TakeBack:
        TakeBackMove();
        return;
    case CMenu::Row::OfferDraw:
        OfferDraw();
        return;
    case CMenu::Row::Resign:
        ResignMatch();
        return;
    case CMenu::Row::HowToPlay:
        OpenHowToPlay();
        return;
    }
}

// "Play the computer" at `strength`: the person keeps the side a person
// played last (red when neither or both were), the computer takes the other.
void PlayTheComputer(SidePlayer strength)
{
    settings.players.computerStrength = strength;
    settings.network.networkGame = false;
    settings.players.redIsLocal = true;
    settings.players.greenIsLocal = true;
    const int person = settings.players.playedBy[1] == Person && settings.players.playedBy[0] != Person ? 1 : 0;
    settings.players.playedBy[person] = Person;
    settings.players.playedBy[1 - person] = strength;
    settings.display.howToPlayOffered = true; // a game here: the offer has been seen
    Call(screenHooks.menuChoiceMade);
    StartOrConnect();
}

void TwoPlayersHere()
{
    settings.network.networkGame = false;
    settings.players.redIsLocal = true;
    settings.players.greenIsLocal = true;
    settings.players.playedBy[0] = Person;
    settings.players.playedBy[1] = Person;
    settings.display.howToPlayOffered = true; // a game here: the offer has been seen
    Call(screenHooks.menuChoiceMade);
    StartOrConnect();
}

void FirstPageEntry(int entry)
{
    if (menu != nullptr && menu->IsRow(entry))
    {
        MenuRowEntry(menu->RowAt(entry - CMenu::FirstRowEntry));
        return;
    }
    switch (entry)
    {
    case PlayComputerEntry:
        menu->ShowPage(CMenu::StrengthPage);
        return;
    case TwoPlayersEntry:
        TwoPlayersHere();
        return;
    case NetworkGameEntry:
        menu->ShowPage(CMenu::NetworkPage);
        return;
    case CMenu::ResumeEntry:
        Call(screenHooks.resumeGame);
        return;
    case MainSettingsEntry:
        OpenGameSettings(MainMenu);
        return;
    case QuitEntry:
        if (netLink->state != Idle)
        {
            CloseConnection();
        }
        SysPostQuit(0);
        return;
    default:
        return;
    }
}

void StrengthPageEntry(int entry)
{
    if (entry >= EasyEntry && entry < StrengthBackEntry)
    {
        // The first page again, so that the menu after the match is it.
        menu->ShowPage(CMenu::MainPage);
        PlayTheComputer(static_cast<SidePlayer>(ComputerEasy + entry - EasyEntry));
    }
    else if (entry == StrengthBackEntry)
    {
        menu->ShowPage(CMenu::MainPage);
    }
}

void NetworkPageEntry(int entry)
{
    if (entry == HostEntry || entry == JoinEntry)
    {
        settings.network.hostGame = entry == HostEntry;
        StartNetworkGame();
    }
    else if (entry == NetworkBackEntry)
    {
        menu->ShowPage(CMenu::MainPage);
    }
}

void MainMenuEntry(int entry)
{
    if (menu == nullptr)
    {
        return;
    }
    switch (menu->page)
    {
    case CMenu::StrengthPage:
        StrengthPageEntry(entry);
        return;
    case CMenu::NetworkPage:
        NetworkPageEntry(entry);
        return;
    default:
        FirstPageEntry(entry);
        return;
    }
}

void InGameMenuEntry(int entry)
{
    if (menu != nullptr && menu->IsRow(entry))
    {
        MenuRowEntry(menu->RowAt(entry - CMenu::FirstRowEntry));
        return;
    }
    switch (entry)
    {
    case StartOrResumeEntry:
        screen->mode = Playing;
        return;
    case SettingsEntry:
        OpenGameSettings(InGameMenu);
        return;
    case QuitOrEndEntry:
        LeaveToMainMenu();
        return;
    case SuggestEntry:
        screen->mode = Playing;
        SuggestMove();
        return;
    case CMenu::ResumeEntry:
        // The row above the panel: the move list shown or hidden, in play.
        ToggleMoveList();
        screen->mode = Playing;
        return;
    default:
        return;
    }
}
} // namespace

void ChooseMenuEntry(int entry)
{
    switch (screen->mode)
    {
    case MainMenu:
        PlaySound(SoundEvent::MenuChoose);
        MainMenuEntry(entry);
        break;
    case InGameMenu:
        PlaySound(SoundEvent::MenuChoose);
        InGameMenuEntry(entry);
        break;
    case Playing:
        break;
    }
}

bool MenuBack()
{
    if (screen->mode != MainMenu || menu == nullptr || menu->page == CMenu::MainPage)
    {
        return false;
    }
    PlaySound(SoundEvent::MenuMove);
    menu->ShowPage(CMenu::MainPage);
    return true;
}

void StartNetworkGame()
{
    // Exactly one side is played here: the one of the last network game,
    // else red. The host's side moves first.
    const int local = settings.network.networkGame && !settings.players.redIsLocal ? GreenSide : RedSide;
    settings.network.networkGame = true;
    settings.players.redIsLocal = local == RedSide;
    settings.players.greenIsLocal = local == GreenSide;
    settings.players.firstPlayer = settings.network.hostGame ? local : 1 - local;
    // The menu behind the waiting screen, and after the match, is the first
    // page.
    if (menu != nullptr)
    {
        menu->ShowPage(CMenu::MainPage);
    }
    Call(screenHooks.menuChoiceMade);
    StartOrConnect();
}

void OpenInGameMenu()
{
    if (!screen->cursorFree)
    {
        screen->cursorFree = true;
        SysShowCursor(true);
    }
    screen->mode = InGameMenu;
    SelectFirstEntry();
}

void SuggestMove()
{
    switch (RequestSuggestion())
    {
    case SuggestionAnswer::NotYourTurn:
        feedback.Tell(_("A move is suggested on your own turn"));
        break;
    case SuggestionAnswer::MoveBegun:
        feedback.Tell(_("A move is suggested before its first step"));
        break;
    case SuggestionAnswer::Started:
        break;
    }
}

void PlayAgain()
{
    Call(screenHooks.closeGame);
    screen->mode = MainMenu;
    SelectFirstEntry();
    StartOrConnect();
}

void LeaveToMainMenu()
{
    Call(screenHooks.closeGame);
    screen->mode = MainMenu;
    SelectFirstEntry();
}
