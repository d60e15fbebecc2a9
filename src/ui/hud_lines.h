// SPDX-License-Identifier: GPL-3.0-or-later
// The HUD's status lines, bottom middle, newest concern last: the one place
// where every part of the program that has something to tell the player
// during a match adds its line (steps left, why a press did nothing, the
// state of the connection).
#pragma once

#include <string>
#include <vector>

// The lines to show this frame, at most MaxStatusLines (hud_layout.h). The
// storage is kept from call to call and holds until the next call: the HUD
// asks every frame, and once the lines have been seen that needs no heap.
const std::vector<std::string>& HudStatusLines();
