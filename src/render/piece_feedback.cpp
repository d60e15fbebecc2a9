// SPDX-License-Identifier: GPL-3.0-or-later
#include "render/piece_feedback.h"

#include "common/settings.h"
#include "gpu/extensions.h"
#include "gpu/shader_program.h"

#include <GL/gl.h>

#include <algorithm>

namespace
{
// Flashes a translucent red box at the selected piece of the side to move, its opacity following
// the given strength. DrawRefusalFlash takes the place from PoseOf, puts aside the shader program,
// texture unit and GL attributes it changes, lets DrawBox emit the faces, then restores them in
// reverse order. The box is given in board coordinates, so the caller's model-view must already
// hold the view and the board's turn.
constexpr float FlashAlpha = 0.6f;

// The six faces of a box of half size h about (x, y, z).
void DrawBox(float x, float y, float z, float h)
{
    const float corner[8][3] = {{x - h, y - h, z - h}, {x + h, y - h, z - h}, {x + h, y + h, z - h},
                                {x - h, y + h, z - h}, {x - h, y - h, z + h}, {x + h, y - h, z + h},
                                {x + h, y + h, z + h}, {x - h, y + h, z + h}};
    // The winding is mixed: 0, 1, 2, 3 faces into the box, 4, 5, 6, 7 out of it. Culling must
    // therefore be off, or some sides would vanish.
    const int faces[6][4] = {{0, 1, 2, 3}, {4, 5, 6, 7}, {0, 1, 5, 4},
                             {3, 2, 6, 7}, {0, 3, 7, 4}, {1, 2, 6, 5}};
    glBegin(GL_QUADS);
    for (const auto& face : faces)
    {
        for (int i : face)
        {
            glVertex3fv(corner[i]);
        }
    }
    glEnd();
}
} // namespace

void DrawRefusalFlash(const CShownMatch& shown, float strength)
{
    const CMatch& match = shown.Match();
    if (strength <= 0.0f || match.Move().selected < 0)
    {
        return;
    }
    // While the piece rolls, this is the centre of the square it left.
    const Vec3 centre = PoseOf(shown, match.SideToMove(), match.Move().selected).centre;
    const bool programInUse = shaderProgram != nullptr && shaderProgram->inUse;
    if (programInUse)
    {
        shaderProgram->StopUsing();
    }
    GLint activeUnit = GL_TEXTURE0_ARB;
    if (settings.glExtensions)
    {
        glGetIntegerv(GL_ACTIVE_TEXTURE_ARB, &activeUnit);
        // Disabling GL_TEXTURE_2D affects the active unit alone, so unit 0 is selected first.
        glext::glActiveTextureARB(GL_TEXTURE0_ARB);
    }
    glPushAttrib(GL_ENABLE_BIT | GL_CURRENT_BIT | GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glDisable(GL_LIGHTING);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_STENCIL_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_ALPHA_TEST);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    // Strength 0.5 gives alpha 0.3; anything above 1 is held at 0.6.
    glColor4f(1.0f, 0.1f, 0.1f, FlashAlpha * std::min(strength, 1.0f));
    DrawBox(centre.x, centre.y, centre.z, RefusalFlashHalfSize);
    glPopAttrib();
    if (settings.glExtensions)
    {
        glext::glActiveTextureARB(static_cast<GLenum>(activeUnit));
    }
    if (programInUse)
    {
        shaderProgram->Use();
    }
}
