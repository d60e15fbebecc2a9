// SPDX-License-Identifier: GPL-3.0-or-later
// Modal message boxes with no owner window, a title, one icon and an OK
// button, on GTK 3. An error or a warning also goes to standard error, for
// whoever started the program from a terminal; with no display to show a box
// on, its text goes there alone.
#pragma once

#include <string>

enum class SysIcon
{
    Error,
    Exclamation,
    Information,
};

// Blocks until the user presses OK. Queues an Enable message afterwards so
// the frame timer forgets the time spent in the box.
void SysMessageBox(const std::string& text, const std::string& title, SysIcon icon);

// Brings GTK up once; false when there is no display (said once on standard
// error). Later calls repeat the first answer.
bool SysDialogsAvailable();

// Writes "valdoran3d: `text`" to standard error as a line of its own, once
// per run: the same text again is not repeated. For the problems that the
// person at the terminal should hear of.
void SysTellTerminal(const std::string& text);
