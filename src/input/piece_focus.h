// SPDX-License-Identifier: GPL-3.0-or-later
// Playing with the keyboard alone: Tab and Shift+Tab move a focus ring over
// the pieces of the side to move that have a move, in the order the player
// sees them (the nearest row first, each row from the player's left); the
// focused piece's moves show faintly, as for the piece under the pointer;
// Enter or Space selects it, as a click would.
#pragma once

#include "game/match.h"

// The pieces of the side to move of `match` that have a legal move, in the
// player's reading order: indices into the side's pieces.
int FocusOrder(const CMatch& match, int order[PiecesPerSide]);

// Tab (`direction` 1) or Shift+Tab (-1) in play: the ring to the next or the
// previous piece of that order, wrapping round; from no focus, to the first
// or the last. A notice says why when no piece can take it (none can move,
// or the selected piece has begun its move).
void MoveFocus(int direction);

// Enter or Space in play: selects the focused piece (a Select command of a
// person); without a focus says how to take one.
void SelectFocused();

// What the player is told.
extern const char* const FocusHelpText;
extern const char* const FocusMoveBegunText;
