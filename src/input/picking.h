// SPDX-License-Identifier: GPL-3.0-or-later
// Choosing the piece to move by clicking on it: GL selection with a pick
// matrix of one pixel around the click; the nearest piece hit of the side to
// move is selected, through a Select command of a person.
#pragma once

#include "game/match_session.h"
#include "render/match_animation.h"

#include <GL/gl.h>

// Room for 15 hit records of four entries (one name each).
constexpr int SelectionBufferSize = 60;
extern GLuint selectionBuffer[SelectionBufferSize];

// The index of the side to move's piece that a click at x, y (client
// pixels, origin at the top left, y downwards) hits nearest, or -1: for a
// click that hits nothing or hits the other side's piece nearest, and unless
// play is on, the side to move has made no step of its move yet, a person
// plays that side here and the board is not turning. Draws a selection frame
// of the shown match, changing neither the match nor the animation.
int PickedPiece(int x, int y, const CMatchSession& session, const CMatchAnimation& animation);

// Selects the piece a click at x, y picks in the run's match (a Select
// command of a person for the side to move); a click that picks nothing
// changes nothing.
void PickPiece(int x, int y);

// Looks at the piece under the pointer at x, y without selecting it: the
// side to move's piece that a click there would pick becomes the hovered
// one (render/move_marks.h, whose marks show faintly), or none.
void HoverPiece(int x, int y);

// The name of the nearest record among `hits` selection records in
// `buffer`, each (1, minimum depth, maximum depth, name): the smallest
// minimum depth wins, the first one drawn on a tie. 0 for no records.
GLuint NearestHit(const GLuint* buffer, GLint hits);
