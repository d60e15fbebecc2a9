// SPDX-License-Identifier: GPL-3.0-or-later
#include "input/screen_actions.h"

#include "common/translate.h"
#include "input/replay_controls.h"

#include "ai/computer_player.h"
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
        menu->Select(menu->FirstEntry());
    }
}

void StartOrConnect()
{
    if (!settings.networkGame)
    {
        Call(screenHooks.startGame);
        return;
    }
    // Any earlier attempt is closed first, so each begins from a clean
    // socket. The frame loop then connects, and the game starts when the
    // other name arrives.
    CloseConnection();
    netLink.state = Starting;
}

void MainMenuEntry(int entry)
{
    switch (entry)
    {
    case StartOrResumeEntry:
        StartOrConnect();
        return;
    case CMenu::ResumeEntry:
        Call(screenHooks.resumeGame);
        return;
    case SettingsEntry:
        OpenGameSettings(MainMenu);
        return;
    case QuitOrEndEntry:
        if (netLink.state != Idle)
        {
            CloseConnection();
        }
        SysPostQuit(0);
        return;
    default:
        return;
    }
}

void InGameMenuEntry(int entry)
{
    switch (entry)
    {
    case StartOrResumeEntry:
        screen.mode = Playing;
        return;
    case SettingsEntry:
        OpenGameSettings(InGameMenu);
        return;
    case QuitOrEndEntry:
        LeaveToMainMenu();
        return;
    case SuggestEntry:
        screen.mode = Playing;
        SuggestMove();
        return;
    case CMenu::ResumeEntry:
        // The row above the panel: the move list shown or hidden, in play.
        ToggleMoveList();
        screen.mode = Playing;
        return;
    default:
        return;
    }
}
} // namespace

void ChooseMenuEntry(int entry)
{
    switch (screen.mode)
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

void OpenInGameMenu()
{
    if (!screen.cursorFree)
    {
        screen.cursorFree = true;
        SysShowCursor(true);
    }
    screen.mode = InGameMenu;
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
    screen.mode = MainMenu;
    SelectFirstEntry();
    StartOrConnect();
}

void LeaveToMainMenu()
{
    Call(screenHooks.closeGame);
    screen.mode = MainMenu;
    SelectFirstEntry();
}
