// SPDX-License-Identifier: GPL-3.0-or-later
// The renderer's start-of-run state, for resetting the program's state
// (app/program_state.h).
#pragma once

// Releases the scene's models, the environment box, the camera and the
// shadow texture (which needs the GL context they were made in), and puts
// the light, the board's turn, the roll and the selector back to their
// start values.
void ResetRenderState();
