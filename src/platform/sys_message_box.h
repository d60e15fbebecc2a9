// SPDX-License-Identifier: GPL-3.0-or-later
// Modal message boxes with no owner window, a title, one icon and an OK
// button, on GTK 3. With no display to show them on, the text goes to
// standard error instead.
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

// Brings GTK up once; false when there is no display. Later calls repeat
// the first answer.
bool SysDialogsAvailable();
