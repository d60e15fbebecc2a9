// SPDX-License-Identifier: GPL-3.0-or-later
// How far the shadows reach on the table and the board top, which cast none
// (the depth map leaves them out): only what the map holds can darken them,
// the board's other meshes and the pieces. The light sees each caster's box
// within the convex polygon of its corners on the map; round that polygon,
// grown by the shadow filter's footprint, the map holds nothing but the
// cleared far depth. The board's casting meshes go in cells of a grid, each
// cell's box round the triangles the light pass draws in it (the culled
// underside of the board is left out). A point that the light sees outside
// every polygon (in board space: outside one of the planes through the light
// and a side of the polygon, or behind the light) is lit, and the lighting
// variant without the filter gives its pixel exactly the colour the filtered
// one would, for about half the work. The table is most of the window and
// the board top most of the rest, so the main pass draws their faces that
// lie wholly outside that reach without the filter, and the rest with it.
#pragma once

#include "render/match_animation.h"

#include <cstddef>
#include <cstdint>

struct CMesh;
class CPlacedModel;

// A non-casting mesh's faces in two lists of three indices a face: those
// out of every shadow's reach, and the rest. Valid until the next split.
struct CShadowSplit
{
    const uint32_t* litIndices = nullptr;
    size_t litFaces = 0;
    const uint32_t* reachedIndices = nullptr;
    size_t reachedFaces = 0;
};

// Splits a mesh of `placed` (boardModel or boardTopModel, under the board's
// turn) that casts no shadow by the reach of the map as it stands for the
// shown match (its light, the board's turn and the casters' places); false
// when the casters cannot be bounded (a corner of a box behind the light, a
// light at infinity): every face is then reached. Each caster (a cell of the board's
// casting meshes, each piece in sight) has its own reach, and a face is lit
// when it lies wholly outside every one.
bool SplitByShadowReach(const CShownMatch& shown, const CPlacedModel& placed, const CMesh& mesh,
                        CShadowSplit& split);

// Forgets what is kept per mesh for the split: for models released or
// loaded anew.
void ForgetShadowReachMeshes();

// The board model and the board top in the main pass, as their Draw() draws
// them; but while a lighting program draws with the shadow filter, each mesh
// that casts no shadow goes in two draws: its lit faces with the variant
// without the filter, then the rest with the filter.
void DrawBoardModel(const CShownMatch& shown);
void DrawBoardTop(const CShownMatch& shown);

// Off, DrawBoardModel and DrawBoardTop draw every mesh with the filter: the
// picture the split must match, for tests.
extern bool boardShadowSplit;
