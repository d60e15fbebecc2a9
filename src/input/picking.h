// SPDX-License-Identifier: GPL-3.0-or-later
// Choosing the piece to move by clicking on it: GL selection with a pick
// matrix of one pixel around the click; the nearest piece hit is selected
// for the side to move.
#pragma once

#include <GL/gl.h>

// Room for 15 hit records of four entries (one name each).
constexpr int SelectionBufferSize = 60;
extern GLuint selectionBuffer[SelectionBufferSize];

// x, y: the click in client pixels, origin at the top left, y downwards.
// Does nothing unless play is on, the side to move has made no step of its
// move yet, that side is played on this machine and the board is at rest.
// A click that hits nothing changes nothing; a piece of the other side
// leaves the selection as it is.
void PickPiece(int x, int y);

// The name of the nearest record among `hits` selection records in
// `buffer`, each (1, minimum depth, maximum depth, name): the smallest
// minimum depth wins, the first one drawn on a tie. 0 for no records.
GLuint NearestHit(const GLuint* buffer, GLint hits);
