// SPDX-License-Identifier: GPL-3.0-or-later
// Routing of key presses and mouse clicks by what is on screen: the console
// when it is open, the menus in the two menu modes, and in play the game
// keys and, before them, the chat box when it is open; clicks choose menu
// entries, the choices after a match, or a piece.
#pragma once

#include "common/types.h"
#include "platform/keys.h"

// Handles one key press (auto-repeats included): `vk` is the key code
// (platform/keys.h), `typed` the character the keyboard layout produced for it,
// which the console and the chat box insert. Keys that no screen names are
// ignored, and so are steps and undos the rules refuse.
void OnKeyDown(int vk, TypedCharacter typed);

// "Suggest a move" in play while the cursor is free (screen_actions.h).
constexpr int SuggestKey = Key::A + ('S' - 'A');

// A demonstration (the computer on both sides) ends at any key or click:
// the game closes and the main menu returns. False, doing nothing, when none
// is running.
bool EndDemonstration();

// Whether the movement keys move the light while the cursor is free; false
// at start, switched by F2.
extern bool lightKeysOn;

// The pointer moved to client pixel (x, y): in a menu the entry under it
// is selected.
// The first report only records the place (start-up puts the cursor in the
// window's middle, over an entry).
// In play, with the pointer free and the console closed, a movement asks
// LookUnderPointer to look at the piece under the pointer; otherwise it
// looks at nothing (render/move_marks.h, hoveredPiece).
void OnMouseMove(int x, int y);
// Forgets the pointer's place (a fresh program state).
void ForgetPointer();
// Once a pass, after the messages: the piece under the pointer's last
// place becomes the hovered one, when the pointer moved since the last look;
// one pick however many movements the pass had.
void LookUnderPointer();

// A left click at client pixel (x, y): a menu entry under it is chosen as
// Enter chooses it; after a match the two choices of the winner band; in
// play otherwise picking. Nothing while the console is open.
void OnLeftClick(int x, int y);

// What the player is told when the chat box cannot open (a game at one
// computer) and when a chat line is full.
extern const char* const ChatNeedsNetworkText;
extern const char* const ChatLineFullText;

// The mute key, M, in the menus and in play (not while the console or the
// chat box takes the typing), and what the player is told when it turns
// the sound off and on.
constexpr int MuteKey = Key::A + ('M' - 'A');
extern const char* const SoundOffText;
extern const char* const SoundOnText;
