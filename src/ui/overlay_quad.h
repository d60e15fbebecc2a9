// SPDX-License-Identifier: GPL-3.0-or-later
// The textured quads of the HUD and the menus: one picture stretched over a
// rectangle of overlay pixels, drawn from vertex arrays on texture unit 0.
#pragma once

#include <GL/gl.h>

#include <cstdint>

// Selects texture unit 0 for texturing and the client arrays (when the
// extensions are loaded), sets the colour to white and enables 2D texturing,
// the vertex array (two integers a vertex) and the texture-coordinate array.
void BeginOverlayQuads();

// One fan of four vertices (left, bottom), (right, bottom), (right, top),
// (left, top) with texture coordinates (0, 0), (1, 0), (1, 1), (0, 1): the
// picture's first row, which the loaders keep at the bottom, lies at the
// bottom. Blending is the caller's.
void DrawTexturedQuad(GLuint texture, int32_t left, int32_t right, int32_t top, int32_t bottom);

// Both arrays off, texturing off.
void EndOverlayQuads();

// A plain rectangle in `rgba` (0..255 each), blended by its alpha, outside
// any Begin/EndOverlayQuads pair. Leaves texturing and blending off and the
// colour white.
void DrawFilledRect(int32_t left, int32_t right, int32_t top, int32_t bottom,
                    const uint8_t (&rgba)[4]);
