// SPDX-License-Identifier: GPL-3.0-or-later
// The shared records' start-of-run values, for resetting the program's state
// (app/program_state.h).
#pragma once

// The settings record, the frame timer, the match and the screen back to
// their defaults. The
// message log and the main window are objects that start-up builds; their
// owners destroy them.
void ResetCommonState();
