// SPDX-License-Identifier: GPL-3.0-or-later
// The pieces' mirror images in low detail. A die's mesh is a grid on each of
// its six faces: a flat middle and, toward every edge, a rounded band of
// several rows. Its mirror image keeps of each band only the row where the
// band leaves the flat face and the edge itself, the rows between folded
// onto the nearer of the two: the same outline with straight 45-degree
// bands, the same texture on the flat faces, 108 triangles where the model
// has 588. The mirror image is faint under the board top's blend; its
// rounding shows only in its smoothed normals, which stay the model's.
#pragma once

#include "assets/model.h"

#include <cstdint>
#include <vector>

// The triangles (three output-vertex numbers each, into the mesh's own draw
// arrays) of `mesh` with each face's grid thinned as above; empty when the
// mesh is no such grid (not six faces, each with the same even number, at
// least six, of distinct texture coordinates along both directions), so the
// caller draws the whole mesh.
std::vector<uint32_t> CoarseGridFaces(const CMesh& mesh);

// Derives the thinned triangles of both dice models (render/placed_model.h)
// after they are loaded, and forgets them when they are released.
void BuildMirrorDetail();
void ForgetMirrorDetail();

// Draws `model` as its mirror image is drawn: a die model whose thinned
// triangles are known draws those, any other model all of its triangles.
void DrawMirrorDetail(CModel& model);
