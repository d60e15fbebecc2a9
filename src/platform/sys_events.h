// SPDX-License-Identifier: GPL-3.0-or-later
// The one road for input: the window system's events become the program's
// own messages, polled one at a time without blocking. The window procedure
// (app/window_proc) routes them.
#pragma once

#include <cstdint>

enum class SysMessageType
{
    None,        // handled inside the platform (a dialog's event); nothing to route
    Quit,        // leave the frame loop; `a` is the exit code
    Close,       // the user asked to close the window
    Size,        // new client size in pixels: `a` width, `b` height
    Activate,    // `a` != 0 gained focus, 0 lost it
    Enable,      // a modal dialog ended: forget the time spent in it
    KeyDown,     // `a` key code (platform/keys.h), auto-repeats included
    LButtonDown, // `a` x, `b` y in client pixels, origin top-left
    MouseMove,   // the pointer's latest place, `a` x, `b` y as LButtonDown
};

struct SysMessage
{
    SysMessageType type = SysMessageType::None;
    int32_t a = 0;
    int32_t b = 0;
    // KeyDown only: the character the keyboard layout produced for this key
    // press, and 1 when it produced exactly one character (0 otherwise).
    char character = 0;
    int32_t characterCount = 0;
};

// Takes one waiting message; false when none is waiting. Never blocks.
bool SysPollMessage(SysMessage* message);

// Sleeps until the window system has an event, a message has been posted, or
// `milliseconds` have passed (at most a few while a dialog shows, whose
// events the window system's wait does not see); takes nothing from the
// queue.
void SysWaitForMessage(int milliseconds);

// Counts every window-system event taken so far, also those that make no
// message (the pointer moving, the window uncovered): a change of it means
// the picture may be out of date.
uint32_t SysEventCount();

// Queues a Quit message carrying `exitCode`.
void SysPostQuit(int exitCode);

// Queues an Enable message (the end of a modal dialog).
void SysPostEnable();

// Close requests by signal: from this call on, SIGTERM, and SIGINT and
// SIGHUP unless they were ignored when the program started, no longer end
// the process but ask it to close, as the window's close box does. The
// request wakes any wait for events (the frame loop's, a dialog's) at once;
// SysPollMessage hands it out as one Close message, and a modal dialog or
// message box running then ends as its Cancel or close box would. Call it
// once, at start-up, before any thread or dialog exists.
void SysCatchCloseSignals();

// Whether a close request by signal has come.
bool SysCloseRequested();

// Drops the messages the program posted itself (Quit, Enable) that nobody
// has taken yet; part of resetting the program's state.
void SysDiscardPostedMessages();
