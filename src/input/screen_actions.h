// SPDX-License-Identifier: GPL-3.0-or-later
// What the entries of the two menus and the two choices after a match do,
// whether chosen by key or by click: one place, so that a click on an entry
// does exactly what Enter does on it. Each menu opens on its first entry.
#pragma once

#include "common/types.h"

// The entries of both menus, by `CMenu::selected`.
constexpr int StartOrResumeEntry = 0;
constexpr int SettingsEntry = 1;
constexpr int QuitOrEndEntry = 2;
constexpr int SuggestEntry = 3; // the in-game menu's alone

// Carries out `entry` of the menu of the current mode (MainMenu or
// InGameMenu); nothing in play.
void ChooseMenuEntry(int entry);

// Play to the in-game menu, opened on its first entry, the cursor freed.
void OpenInGameMenu();

// "Suggest a move" (key S while the cursor is free, or the in-game menu's
// last entry, which returns to play first): the computer's
// suggestion for the person to move is searched and then shown on the board;
// a notice says why when there is none to give.
void SuggestMove();

// After a match: the same players again ("Play again"), or the main menu.
void PlayAgain();
void LeaveToMainMenu();

// What the entries start that belongs to app/: the game's start and close
// (app/match_start.h) and the game settings dialog for the menu `mode` it
// was chosen from; and, when a key changed what that dialog shows (the mute
// key), bringing the dialog on screen, if any, in line. app/ connects them
// at start-up (ConnectLayers); a hook left null does nothing.
struct ScreenHooks
{
    void (*startGame)() = nullptr;
    void (*resumeGame)() = nullptr; // the main menu's resume row
    void (*closeGame)() = nullptr;
    void (*openGameSettings)(GameMode mode) = nullptr;
    void (*gameSettingsChanged)() = nullptr;
};

extern ScreenHooks screenHooks;
