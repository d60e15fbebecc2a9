// How far the shadows reach on the table. The board's lowest mesh casts no
// shadow (the depth map leaves it out), so only what the map holds can
// darken it: the board's other meshes and the pieces. The light sees their
// boxes within the convex polygons of their corners on the map; round those
// polygons, grown by the shadow filter's footprint, the map holds nothing
// but the cleared far depth. A table point that the light sees outside them
// (in board space: outside one of the planes through the light and a side
// of each polygon, or behind the light) is lit, and the lighting variant without
// the filter gives its pixel exactly the colour the filtered one would, for
// about half the work. The table is most of the window, so the main pass
// draws the table's faces that lie wholly outside that reach without the
// filter, and the rest with it.
#pragma once

#include <cstddef>
#include <cstdint>

struct CMesh;

// A non-casting mesh's faces in two lists of three indices a face: those
// out of every shadow's reach, and the rest. Valid until the next split.
struct CShadowSplit
{
    const uint32_t* litIndices = nullptr;
    size_t litFaces = 0;
    const uint32_t* reachedIndices = nullptr;
    size_t reachedFaces = 0;
};

// Splits a mesh of the board that casts no shadow by the reach of the map
// as it stands (its light, the board's turn and the casters' places now);
// false when the casters cannot be bounded (a corner of a box behind the
// light, a light at infinity): every face is then reached. Each caster (the
// board's casting meshes together, each piece in sight) has its own reach,
// and a face is lit when it lies wholly outside every one.
bool SplitByShadowReach(const CMesh& mesh, CShadowSplit& split);

// Forgets what is kept per mesh for the split: for models released or
// loaded anew.
void ForgetShadowReachMeshes();

// The board model in the main pass, as boardModel.Draw() draws it; but while
// a lighting program draws with the shadow filter, each mesh that casts no
// shadow goes in two draws: its lit faces with the variant without the
// filter, then the rest with the filter.
void DrawBoardModel();

// Off, DrawBoardModel draws every mesh with the filter: the picture the
// split must match, for tests.
extern bool tableShadowSplit;
