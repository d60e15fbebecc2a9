// SPDX-License-Identifier: GPL-3.0-or-later
// Shadow mapping: in the program lighting modes with shadows on, the pieces
// and the board are drawn from the light, depth only, into the shadow
// texture (shadowMapTexture) through a framebuffer of its own, or where
// framebuffer objects are missing into the corner of the back buffer with
// colour writes off, the depths then copied into the texture. The frame
// then compares against it through EyeToLight. The map is made again only
// when what it shows has changed: the light, the board's angle, a piece's
// place, orientation, roll, selection, capture or sinking, or the texture
// itself. When only pieces changed, only the texels their old and new
// placements cover are drawn; the rest of the map is kept. Through the back
// buffer, the pass writes nothing but the depth of the ShadowMapSize square
// in its lower left corner.
#pragma once

#include "render/match_animation.h"

#include <GL/gl.h>

#include <cstddef>
#include <cstdint>

// The shadow depth texture's width and height, in texels and in pixels of
// the back-buffer corner that the pass draws into.
constexpr int ShadowMapSize = 512;

// The depth texture the pass copies into: made at start-up after the font,
// deleted at shutdown while the window's GL context lives; 0 outside.
extern GLuint shadowMapTexture;

// Whether the pass draws into the texture through its own framebuffer when
// the GL offers one (the default); false, through the back buffer and a
// copy. Both give the same depths.
extern bool shadowMapFramebuffer;

// Creates the ShadowMapSize x ShadowMapSize depth texture, zero-filled, with
// 24 bits of depth and 8 of stencil like the window's buffer (the pass draws
// into either), linear filtering, clamped to its edge texels: a filtered
// comparison near the map's edge must not weigh the border's zero depth,
// which darkened a band of the table along the edge of the light's view.
// Needs a current GL context.
void CreateShadowMapTexture();

// Deletes it and its framebuffer when they exist; needs the GL context they
// were made in.
void DeleteShadowMapTexture();

// The light's frustum and view of the last pass, column-major as GL returns
// them; the frame builds EyeToLight from them.
extern float lightProjection[16];
extern float lightView[16];

// The whole map of the shown match. Needs the camera's view applied; leaves
// the model-view matrix holding the light's view and the board turn (the
// frame loads its own right after).
void RenderShadowMap(const CShownMatch& shown);

// Brings the map up to date (see above), redrawing what changed, or all of
// it; true when a pass ran.
bool RenderShadowMapWhenChanged(const CShownMatch& shown);

// Bit i set: mesh i of boardModel goes into the map, since it can shadow
// something seen lit. A mesh lying wholly below the board's others (the
// table) goes in only when the light or the eye is not above it. Meshes
// past the mask's width always go in.
constexpr size_t BoardCasterMaskBits = 32;
uint32_t BoardShadowCasters();

// Forgets what the map shows, so the next RenderShadowMapWhenChanged makes
// it; for a newly created shadow texture.
void InvalidateShadowMap();
