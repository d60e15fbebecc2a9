// SPDX-License-Identifier: GPL-3.0-or-later
// Input's start-of-run state, for resetting the program's state
// (app/program_state.h).
#pragma once

// Mouse look level and uncaptured, the light keys off, no press waiting. The settings
// entry's hook stays connected.
void ResetInputState();
