// SPDX-License-Identifier: GPL-3.0-or-later
// The renderer's start-of-run state, for resetting the program's state
// (app/program_state.h).
#pragma once

// Releases the scene's and the pieces' models, the environment box, the
// camera and the shadow texture (which needs the GL context they were made
// in), and puts the light, the animation (rolls, sinking, the board's turn,
// the selector's drift) and the view side back to their start values.
void ResetRenderState();
