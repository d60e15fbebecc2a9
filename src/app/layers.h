// SPDX-License-Identifier: GPL-3.0-or-later
// The wiring of the layers: the hooks through which the lower layers ask
// for what only the higher ones can do (the connection's game start and
// view, the menus' game start, close and settings dialog, the dialog brought
// in line after the mute key), connected to render/ and app/ itself.
#pragma once

// Sets every hook; Initialise calls it, and so does every test fixture that
// builds the program's objects. Idempotent.
void ConnectLayers();
