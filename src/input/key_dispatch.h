// Routing of key presses by what is on screen: the console when it is open,
// the menus in the two menu modes, and in play the game keys and, before
// them, the chat box when it is open.
#pragma once

#include "common/types.h"
#include "platform/keys.h"

// Handles one key press (auto-repeats included): `vk` is the key code
// (platform/keys.h), `typed` the character the keyboard layout produced for it,
// which the console and the chat box insert. Keys that no screen names are
// ignored, and so are steps and undos the rules refuse.
void OnKeyDown(int vk, TypedCharacter typed);

// A demonstration (the computer on both sides) ends at any key or click:
// the game closes and the main menu returns. False, doing nothing, when none
// is running.
bool EndDemonstration();

// Whether the movement keys move the light while the cursor is free; false
// at start, switched by F2.
extern bool lightKeysOn;

// Opens the game settings dialog for the menu `mode` it was chosen from: the
// dialog belongs to app/, which sets this at start-up; null opens nothing.
extern void (*openGameSettings)(GameMode mode);
