// Planar reflections: the board top as a mirror. The pieces are drawn a second
// time, mirrored in the board top's plane, blended onto it and confined to its
// visible pixels by the stencil buffer; afterwards the board top's own depth
// is restored so the real pieces stand on it. Leaves the stencil all zero.
#pragma once

#include "common/types.h"

#include <vector>

struct ReflectionEntry
{
    PickName pickName = 0;
    float distance = 0.0f; // from the camera's eye, board coordinates
};

// Kept for the whole run; emptied at every pass, its storage reused.
extern std::vector<ReflectionEntry> reflectionList;

// Takes the place of the plain board-top draw. Called with the camera's view
// and the board turn on the model-view matrix, depth test on (GL_LEQUAL),
// culling on, after the board and before the real pieces.
void RenderReflections();

// Fills reflectionList with the pieces not captured, nearest the eye first.
void BuildReflectionList();
