// SPDX-License-Identifier: GPL-3.0-or-later
// The pieces as the shadow map's depth pass draws them: each model stood in
// for by a chamfered box fitted round its vertices (a die's rounded edges
// and the key's wide facets both become flat 45-degree bands), 44 triangles
// where a die's model has 588. The light sees a piece's outline, and
// the map's filter softens it by more than the box and the model differ.
#pragma once

#include "assets/model.h"
#include "render/match_animation.h"

#include <array>
#include <vector>

// The box: half its edge and how far its chamfers cut into each face from
// an edge, both in model units, round the model's origin.
struct CCasterBox
{
    float half = 0.0f;
    float chamfer = 0.0f;
};

// The smallest box of that kind, centred on the model's origin, that holds
// every vertex of the model's meshes: the half edge the largest coordinate,
// the chamfer what the largest sum of two coordinates leaves of the edge.
// An empty model gives an empty box.
CCasterBox FitCasterBox(const CModel& model);

// The box's triangles, x y z of three corners each, counter-clockwise seen
// from outside: 6 faces, 12 edge bands and 8 corners, 44 triangles. Without
// a chamfer the bands and corners are left out (12 triangles).
std::vector<float> CasterTriangles(const CCasterBox& box);

// Every piece in sight drawn as its model's box, depth only, on the current
// model-view matrix (the light pass's).
void DrawShadowCasters(const CShownMatch& shown);

// How many triangles the last DrawShadowCasters drew; for tests and
// benchmarks.
int LastCasterTriangles();
