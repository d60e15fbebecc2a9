// SPDX-License-Identifier: GPL-3.0-or-later
// Hints for a person: the squares on which the move of the selected piece
// can end, from the legal-move generator, for the board to mark.
#pragma once

#include "game/match_session.h"
#include "game/move_gen.h"

// What the side to move's move can still make of each square: its selected
// piece's complete moves from where it stands now, with the steps and the
// turn it has left (a move under way keeps its direction and segments).
// False, with every square None, when there is no selected piece, the match
// has a winner, or the side to move is not played by a person here: only a
// person is shown hints.
bool SelectedMoveEnds(const CMatchSession& session, MoveEnd ends[BoardSquares]);

// The same for the run's match (matchSession).
bool SelectedMoveEnds(MoveEnd ends[BoardSquares]);
