// SPDX-License-Identifier: GPL-3.0-or-later
// The hint marks on the board: with the setting "Show moves" on, the squares
// on which the selected piece's legal moves can end, each marked by what a
// move ending there does (a plain move, a capture, a win); fainter, those
// of the piece under the pointer, which looking at does not select; and with
// "Threats" on, the pieces of a person to move that the other side could
// take with its next move, the key's mark flashing.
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

// The person to move's pieces that the other side's next move could take
// (game/move_gen.h, GenerateMovesFor): `squares` holds the squares they
// stand on, `keyOpen` whether the key is one of them.
struct CThreats
{
    bool squares[BoardSquares] = {};
    bool keyOpen = false;
    bool any = false;
    bool operator==(const CThreats&) const = default;
};

// The threats against the side to move of `session`'s match; none when
// "Threats" is off, the match is over, or the side to move is not played by
// a person here. Worked out once for each position and kept.
CThreats ShownThreats(const CMatchSession& session);

// The open key's mark flashes: lit for ThreatFlashMilliseconds, then dim as
// long, by the frame clock's `milliseconds`.
constexpr uint32_t ThreatFlashMilliseconds = 500;
bool ThreatFlashLit(uint32_t milliseconds);

// The mark over a threatened piece; the key's while it flashes dim.
MarkColour ThreatMarkColour(bool key, bool lit);

// Draws the threat marks on top of the threatened pieces, as DrawMoveMarks
// draws its own (depth-tested, no depth written, unlit, untextured).
void DrawThreatMarks(const CShownMatch& shown);

// The computer's suggestion for the person to move (ai/computer_player.h,
// SuggestionShown): its piece marked on top, the square it would end on
// marked on the board (or on top of the piece it would take).
MarkColour SuggestionMarkColour();
void DrawSuggestionMarks(const CShownMatch& shown);
