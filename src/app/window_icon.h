// SPDX-License-Identifier: GPL-3.0-or-later
// The program's icon: a 32 x 32 24-bit picture beside the program.
#pragma once

constexpr const char* WindowIconFile = "Assets/icon.tga";

// Gives the main window its icon. A missing or unreadable icon file is no
// failure: the loader has logged why, and the window keeps the default icon.
void SetWindowIcon();
