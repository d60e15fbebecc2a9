// SPDX-License-Identifier: GPL-3.0-or-later
// The hint marks on the board: with the setting "Show moves" on, the squares
// on which the selected piece's legal moves can end, each marked by what a
// move ending there does (a plain move, a capture, a win); and, fainter, those
// of the piece under the pointer, which looking at does not select.
#pragma once

#include "game/move_gen.h"
#include "render/match_animation.h"

#include <GL/gl.h>

// The colour of a mark, red, green, blue and opacity.
struct MarkColour
{
    GLfloat rgba[4];
};

// The mark of each kind; MoveEnd::None has none.
MarkColour MoveMarkColour(MoveEnd end);

// What the side to move's move can still make of each square of the shown
// match (game/move_gen.h, MoveEnds); false, with every square None, when no
// piece is selected, the match has a winner, or the side to move is not
// played by a person here: only a person is shown hints.
bool ShownMoveEnds(const CShownMatch& shown, MoveEnd ends[BoardSquares]);

// The piece under the pointer in play, as the mouse's motion last picked it
// (input/picking.h): a piece of `side`, or index -1 for none. Only read here.
struct CHoveredPiece
{
    int side = -1;
    int index = -1;
};
extern CHoveredPiece hoveredPiece;

// The hover's opacity beside the selection's: a look, not a choice.
constexpr GLfloat HoverMarkOpacity = 0.35f;

// The ends of the hovered piece's complete moves, as ShownMoveEnds gives
// those of the selected one; false, every square None, when no piece of the
// side to move is hovered, it is the selected piece, the selected piece has
// made a step (the move is then that piece's), the match has a winner, or no
// person plays the side to move here.
bool HoverMoveEnds(const CShownMatch& shown, MoveEnd ends[BoardSquares]);

// Draws the marks of the side to move's selected piece into the scene
// already drawn: translucent squares on the board top where a move ends on
// an empty square, and on top of the piece a capture would take. Drawn in
// the board's turn, depth-tested against the scene without writing depth,
// unlit and untextured. Nothing while "Show moves" is off or no person's
// piece is selected. The hovered piece's marks are drawn first, at
// HoverMarkOpacity of their colour's, where the selection has none. Leaves
// blending off and depth writing on.
void DrawMoveMarks(const CShownMatch& shown);
