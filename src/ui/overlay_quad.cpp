// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/overlay_quad.h"

#include "common/settings.h"
#include "gpu/extensions.h"

namespace
{
const GLfloat QuadTexCoords[8] = {0.0f, 0.0f, 1.0f, 0.0f, 1.0f, 1.0f, 0.0f, 1.0f};
// Scratch vertices of the quad being drawn; the array pointer is set to it
// once per batch, so it must outlive the draw calls.
GLint quadVertices[8] = {};
} // namespace

void BeginOverlayQuads()
{
    if (settings.graphics.glExtensions)
    {
        glext::glActiveTextureARB(GL_TEXTURE0_ARB);
        glext::glClientActiveTextureARB(GL_TEXTURE0_ARB);
    }
    glColor3ub(255, 255, 255);
    glEnable(GL_TEXTURE_2D);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glVertexPointer(2, GL_INT, 0, quadVertices);
    glTexCoordPointer(2, GL_FLOAT, 0, QuadTexCoords);
}

void DrawTexturedQuad(GLuint texture, int32_t left, int32_t right, int32_t top, int32_t bottom)
{
    const GLint corners[8] = {left, bottom, right, bottom, right, top, left, top};
    for (int i = 0; i < 8; ++i)
    {
        quadVertices[i] = corners[i];
    }
    glBindTexture(GL_TEXTURE_2D, texture);
    glDrawArrays(GL_TRIANGLE_FAN, 0, 4);
}

void EndOverlayQuads()
{
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glDisableClientState(GL_VERTEX_ARRAY);
    glDisable(GL_TEXTURE_2D);
}

void DrawFilledRect(int32_t left, int32_t right, int32_t top, int32_t bottom,
                    const uint8_t (&rgba)[4])
{
    glPushAttrib(GL_ENABLE_BIT | GL_COLOR_BUFFER_BIT);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_CULL_FACE); // the overlay's y runs downwards: the winding flips
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glColor4ub(rgba[0], rgba[1], rgba[2], rgba[3]);
    glRecti(left, top, right, bottom);
    glPopAttrib();
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_BLEND);
    glColor3ub(255, 255, 255);
}
