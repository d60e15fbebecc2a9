// SPDX-License-Identifier: GPL-3.0-or-later
// What the entries of the two menus and the two choices after a match do,
// whether chosen by key or by click: one place, so that a click on an entry
// does exactly what Enter does on it. Each menu opens on CMenu::FirstEntry.
#pragma once

#include "common/types.h"

// The in-game menu's entries, by `CMenu::selected`.
constexpr int StartOrResumeEntry = 0;
constexpr int SettingsEntry = 1;
constexpr int QuitOrEndEntry = 2;
constexpr int SuggestEntry = 3;

// The main menu's entries, on its first page.
constexpr int PlayComputerEntry = 0; // to the strength page
constexpr int TwoPlayersEntry = 1;   // a game at this computer, both sides people
constexpr int NetworkGameEntry = 2;  // to the network page
constexpr int MainSettingsEntry = 3;
constexpr int QuitEntry = 4;
// The strength page: Easy, Medium and Hard start the game against the
// computer at that strength; the last entry goes back, as Esc does.
constexpr int EasyEntry = 0;
constexpr int StrengthBackEntry = 3;
// The network page.
constexpr int HostEntry = 0;
constexpr int JoinEntry = 1;
constexpr int NetworkBackEntry = 2;

// Carries out `entry` of the menu of the current mode (MainMenu or
// InGameMenu); nothing in play.
void ChooseMenuEntry(int entry);

// Esc in the main menu: a page behind it back to the first page; true when
// it did so (the first page itself keeps Esc).
bool MenuBack();

// The network game the settings describe (host or join), started as the
// network page's entries start it: the waiting screen, then the match.
void StartNetworkGame();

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
    void (*saveMatch)() = nullptr; // the file chooser, then the record written
    void (*openMatch)() = nullptr; // the file chooser, then the record opened
    // The main menu changed the game's choice (what is played, the
    // computer's strength) just before starting it: remember it now, as
    // the match's own changes are not.
    void (*menuChoiceMade)() = nullptr;
};

extern ScreenHooks screenHooks;
