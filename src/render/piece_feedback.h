// SPDX-License-Identifier: GPL-3.0-or-later
// What the scene shows of a press that did nothing: a red box flashing
// around the selected die when the rules refuse a step. (A taken piece
// staying in sight until the attacker arrives, then sinking, is the
// animation's: render/match_animation.h.)
#pragma once

#include "render/piece_draw.h"

// Half the edge of the flash's box about the die's centre: a little larger
// than the die.
constexpr float RefusalFlashHalfSize = PieceHalfEdge + 0.4f;

// Draws the flash around the side to move's selected die where it stands
// (a rolling die: on the square it left), with `strength` 1 at its start
// falling to 0 (nothing drawn). Called inside the board's turn, after the
// pieces, in the main pass only. Leaves the GL state as it found it, a
// program in use included.
void DrawRefusalFlash(const CShownMatch& shown, float strength);
