// SPDX-License-Identifier: GPL-3.0-or-later
// Shared inside src/platform/ only.
#pragma once

#include <SDL.h>

// The window made by the last successful SysCreateWindow, or null.
SDL_Window* SysMainWindow();

// Runs one waiting GTK event, if GTK is up; true if it ran one.
bool SysPumpDialogEvent();

// Runs every waiting GTK event without blocking (GTK must be up): what a
// dialog shown, changed or destroyed has queued.
void SysFlushDialogEvents();

// Whether GTK is up and one of its windows shows (the game settings dialog
// stays open beside the game).
bool SysDialogShowing();
