// SPDX-License-Identifier: GPL-3.0-or-later
// Planar reflections: the board top as a mirror. The pieces are drawn a second
// time, in low detail (render/mirror_detail.h), mirrored in the board top's plane, blended onto it
// and confined to its visible pixels by the stencil buffer; afterwards the board top's own depth is
// written under them, so whatever is drawn later is hidden by it or stands on it as without
// reflections. Leaves the stencil all zero.
#pragma once

#include "common/types.h"
#include "render/match_animation.h"

#include <vector>

// The mirror plane lies a hair above the board top (y = 2.5), at 2.52; a
// board point's mirror image has the height given by MirrorImageY.
constexpr float MirrorPlaneY = 2.52f;
constexpr float MirrorImageY(float y)
{
    return 2.0f * MirrorPlaneY - y;
}

struct ReflectionEntry
{
    PickName pickName = 0;
    float distance = 0.0f; // from the camera's eye, board coordinates
};

// Kept for the whole run; emptied at every pass, its storage reused.
extern std::vector<ReflectionEntry> reflectionList;

// Takes the place of the plain board-top draw. Called with the camera's view
// and the board turn on the model-view matrix, depth test on, culling on,
// after the real pieces and before anything else that can lie behind the
// board top (the board, the table, the sky): where the board top shows, the
// depth buffer must still hold the cleared far plane. The board top is
// tested with the caller's depth function, the mirrored pieces with
// GL_LEQUAL; the depth state is left as it was found.
void RenderReflections(const CShownMatch& shown);

// Fills reflectionList with the shown match's pieces not captured, nearest
// the eye first.
void BuildReflectionList(const CShownMatch& shown);
