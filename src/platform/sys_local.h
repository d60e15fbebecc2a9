// SPDX-License-Identifier: GPL-3.0-or-later
// Shared inside src/platform/ only.
#pragma once

#include <SDL.h>

typedef struct _GtkDialog GtkDialog;

// Opening a connection to the display can fail for a moment: an X server
// now and then hangs up a new connection at once, before it has read a byte
// of it (seen with Xvfb on a busy machine, with other clients connecting and
// closing around it). A few tries a few milliseconds apart ride over that,
// and a display that is really missing still fails within a tenth of a
// second. Both GTK's connection and the window's are opened so.
constexpr int DisplayOpenTries = 8;
constexpr int DisplayOpenRetryMilliseconds = 10;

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

// The descriptor that becomes readable, and stays so, once a close request
// by signal has come; -1 when SysCatchCloseSignals was not called.
int SysCloseWakeDescriptor();

// While SDL's video runs, a thread of its own turns a close request by
// signal into an SDL_QUIT event, which wakes SDL's wait for events at once
// (the wait watches the window system's connection only). Started when the
// video starts and stopped, and joined, before it stops.
void SysWatchCloseRequests(bool watch);

// gtk_dialog_run for the program's message boxes and file choosers: a close
// request by signal ends the box as its close box would (it returns
// GTK_RESPONSE_DELETE_EVENT then, and at once when the request came before).
int SysRunDialogBox(GtkDialog* box);
