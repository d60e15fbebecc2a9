// SPDX-License-Identifier: GPL-3.0-or-later
// Key state and the mouse cursor. Window coordinates stand in for screen
// coordinates.
#pragma once

// Whether the key with this program key code (platform/keys.h) is held now.
bool SysKeyHeld(int key);

// The program key code for a window-system key; used by the event poll.
int SysTranslateKey(int scancode, int keycode);

void SysGetCursorPos(int* x, int* y);
void SysSetCursorPos(int x, int y);

// Shows or hides the cursor through a display counter, as the program's
// callers expect: the cursor shows while the counter is at least 0. Returns
// the new counter.
int SysShowCursor(bool show);
