// SPDX-License-Identifier: GPL-3.0-or-later
// The wiring of the layers: the hooks through which the lower layers report
// to the higher ones (the rules' GameEvents, the menus' settings entry),
// connected to net/, render/, ui/, audio/ and app/ itself.
#pragma once

// Sets every hook; Initialise calls it, and so does every test fixture that
// builds the program's objects. Idempotent.
void ConnectLayers();
