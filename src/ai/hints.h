// SPDX-License-Identifier: GPL-3.0-or-later
// Hints for a person: the squares on which the move of the selected piece
// can end, from the legal-move generator, for the board to mark.
#pragma once

#include "ai/move_gen.h"

// What the current side's move can still make of each square: its selected
// piece's complete moves from where it stands now, with the steps and the
// turn it has left (a move under way keeps its direction and segments).
// False, with every square None, when there is no selected piece, the match
// has a winner, or the current side is not played by a person here.
bool SelectedMoveEnds(MoveEnd ends[BoardSquares]);
