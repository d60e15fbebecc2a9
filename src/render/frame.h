// SPDX-License-Identifier: GPL-3.0-or-later
// The frame: everything drawn in one pass of the frame loop, and the light it
// keeps between frames. What moves (the rolls, the sinking, the board's half
// turn) is the animation's (render/match_animation.h), advanced before the
// frame; the frame only reads it.
#pragma once

#include "render/match_animation.h"

// The one light, x, y, z, w; (40, 50, 40, 1) at program start, set per side
// when a game starts, movable with the light keys.
extern float lightPosition[4];
constexpr float StartLightPosition[4] = {40.0f, 50.0f, 40.0f, 1.0f};

// Draws one whole frame of the shown match with the current GL context; the
// caller has set the projection (the window's perspective, or a pick matrix)
// and swaps the buffers afterwards. In GL_SELECT render mode it draws only
// the eighteen pieces under their pick names, turned by the board's rest
// angle, and returns. In render mode the scene goes through the kept scene
// image (render/scene_cache.h): only what changed since the last frame is
// drawn again, and the image is copied to the back buffer before the
// interface is drawn over it. Needs `camera`.
//
// The match and the animation are only read: every pass draws the moment the
// animation's Update left. In the overlay the console's and the chat box's
// slides and the menu arrow still move on with the frame's time.
void RenderFrame(const CMatchSession& session, const CMatchAnimation& animation);

// The same for the run's match and animation.
void RenderFrame();
