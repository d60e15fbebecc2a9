// SPDX-License-Identifier: GPL-3.0-or-later
// The match this run plays, and the screen the program shows. Both are
// reached by every layer that acts on the match (the computer, the network,
// the interface, the scene, the input) and changed only as their contracts
// say: the match only through matchSession's commands, the screen by the
// menus' and the game start's transitions.
#pragma once

#include "common/types.h"
#include "game/match_session.h"

// The screen and the cursor.
struct CScreenState
{
    GameMode mode = MainMenu;
    bool cursorFree = true; // mouse look off, cursor shown
};

extern CMatchSession matchSession;
extern CScreenState screen;

// Both back to a new run's values.
void ResetMatchState();
