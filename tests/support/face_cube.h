// SPDX-License-Identifier: GPL-3.0-or-later
// A die without pictures for drawing tests: a cube of edge 5.5 centred on
// its origin whose six faces are flat colours, laid out as the die models
// rest (5 on top, 2 below, 4 toward -x, 3 toward +x, 1 toward +z, 6 toward
// -z). Drawn with lighting off, each face shows its own colour.
#pragma once

#include "assets/model.h"
#include "support/gl_context.h"

// The colour of face 1..6.
Rgb FaceColour(int face);

// The face 1..6 whose colour this is, or 0.
int FaceOfColour(Rgb colour);

// Fills an empty model with the cube (untextured meshes, one per face).
void BuildFaceCube(CModel* model);
