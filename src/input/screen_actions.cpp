// SPDX-License-Identifier: GPL-3.0-or-later
#include "input/screen_actions.h"

#include "audio/sound_player.h"

#include "common/settings.h"
#include "game/game.h"
#include "net/connection.h"
#include "platform/sys_events.h"
#include "platform/sys_input.h"
#include "ui/menu.h"

void (*openGameSettings)(GameMode mode) = nullptr;
void (*gameSettingsChanged)() = nullptr;

namespace
{
void SelectFirstEntry()
{
    if (menu != nullptr)
    {
        menu->Select(StartOrResumeEntry);
    }
}

void StartOrConnect()
{
    if (!settings.networkGame)
    {
        game.StartGame();
        return;
    }
    // Any earlier attempt is closed first, so each begins from a clean
    // socket. The frame loop then connects, and the game starts when the
    // other name arrives.
    CloseConnection();
    game.netState = Starting;
}

void MainMenuEntry(int entry)
{
    switch (entry)
    {
    case StartOrResumeEntry:
        StartOrConnect();
        return;
    case SettingsEntry:
        if (openGameSettings != nullptr)
        {
            openGameSettings(MainMenu);
        }
        return;
    case QuitOrEndEntry:
        if (game.netState != Idle)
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
        game.mode = Playing;
        return;
    case SettingsEntry:
        if (openGameSettings != nullptr)
        {
            openGameSettings(InGameMenu);
        }
        return;
    case QuitOrEndEntry:
        LeaveToMainMenu();
        return;
    default:
        return;
    }
}
} // namespace

void ChooseMenuEntry(int entry)
{
    switch (game.mode)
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
    if (!game.cursorFree)
    {
        game.cursorFree = true;
        SysShowCursor(true);
    }
    game.mode = InGameMenu;
    SelectFirstEntry();
}

void PlayAgain()
{
    game.CloseGame();
    game.mode = MainMenu;
    SelectFirstEntry();
    StartOrConnect();
}

void LeaveToMainMenu()
{
    game.CloseGame();
    game.mode = MainMenu;
    SelectFirstEntry();
}
