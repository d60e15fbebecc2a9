// SPDX-License-Identifier: GPL-3.0-or-later
// The interface's start-of-run state, for resetting the program's state
// (app/program_state.h).
#pragma once

// Deletes the HUD (which needs the GL context it was made in), unbinds the
// console, the chat box, the menu, the waiting screen and the frame-rate
// font (their owner deletes them, app/program.h), clears the step
// feedback, and puts the menu arrow and the frame-rate switch back to their
// start values, the move list hidden.
void ResetUiState();
