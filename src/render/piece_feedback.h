// SPDX-License-Identifier: GPL-3.0-or-later
// What the scene shows of a press that did nothing and of a capture: a red
// box flashing around the selected die when the rules refuse a step, and a
// taken piece that stays until the attacker's roll arrives on its square
// and then sinks into the board.
#pragma once

#include "render/piece_draw.h"

class CPiece;

// Half the edge of the flash's box about the die's centre: a little larger
// than the die.
constexpr float RefusalFlashHalfSize = PieceHalfEdge + 0.4f;

// Seconds a taken piece takes to sink out of sight.
constexpr float CaptureSinkSeconds = 0.6f;

// Draws the flash around the side to move's selected die, with `strength`
// 1 at its start falling to 0 (nothing drawn). Called inside the board's
// turn, after the pieces, in the main pass only. Leaves the GL state as it
// found it, a program in use included.
void DrawRefusalFlash(float strength);

// Whether a taken piece is still drawn: while the piece that took it rolls
// onto its square, and after it has arrived until the sink is over. A taken
// piece that no piece is taking is out of sight.
bool TakenPieceShows(const CPiece& piece);

// Advances the sink of every taken piece whose attacker has arrived; once
// per frame, by the frame time.
void AdvanceCaptureSinks(float seconds);

// Whether a roll or a sink is still under way: the board waits for them
// before it turns.
bool PiecesAnimating();
