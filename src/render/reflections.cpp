// SPDX-License-Identifier: GPL-3.0-or-later
#include "render/reflections.h"

#include "gpu/shader_program.h"
#include "render/camera.h"
#include "render/piece_draw.h"
#include "render/placed_model.h"
#include "render/shadow_reach.h"

#include <GL/gl.h>
#include <algorithm>
#include <cmath>

std::vector<ReflectionEntry> reflectionList;

namespace
{
// y' = MirrorImageY(y) = 5.04 - y.
const GLfloat MirrorMatrix[16] = {1, 0, 0, 0, 0, -1, 0, 0, 0, 0, 1, 0, 0, MirrorImageY(0.0f), 0, 1};
const GLdouble ClipPlane[4] = {0.0, 1.0, 0.0, 2.52}; // MirrorPlaneY, in double
constexpr GLint StencilMark = 1;
constexpr GLuint AllBits = ~0u;

void AppendIfStanding(const CShownMatch& shown, int side, int index)
{
    if (shown.Match().Piece(side, index).captured)
    {
        return;
    }
    const Vec3 centre = PoseOf(shown, side, index).centre;
    const Vec3 eye = camera != nullptr ? camera->eye : Vec3{};
    const float dx = centre.x - eye.x;
    const float dy = centre.y - eye.y;
    const float dz = centre.z - eye.z;
    reflectionList.push_back({PickNameOf(side, index), std::sqrt(dx * dx + dy * dy + dz * dz)});
}

void DrawMirroredPieces(const CShownMatch& shown)
{
    glPushAttrib(GL_COLOR_BUFFER_BIT);
    glEnable(GL_BLEND);
    glBlendFunc(GL_DST_ALPHA, GL_ONE);
    glPushMatrix();
    glClipPlane(GL_CLIP_PLANE0, ClipPlane);
    glEnable(GL_CLIP_PLANE0);
    glMultMatrixf(MirrorMatrix);
    // The mirror reverses every triangle's winding; back faces stay culled.
    glPushAttrib(GL_POLYGON_BIT);
    glFrontFace(GL_CW);
    for (const ReflectionEntry& entry : reflectionList)
    {
        const int side = SideOfName(entry.pickName);
        if (side >= 0)
        {
            DrawMirrorImage(shown, side, IndexOfName(entry.pickName));
        }
    }
    glPopAttrib();
    glDisable(GL_CLIP_PLANE0);
    glPopMatrix();
    glDisable(GL_BLEND);
    glPopAttrib();
}
} // namespace

void BuildReflectionList(const CShownMatch& shown)
{
    reflectionList.clear();
    for (int i = 0; i < PiecesPerSide; ++i)
    {
        AppendIfStanding(shown, RedSide, i);
        AppendIfStanding(shown, GreenSide, i);
    }
    std::sort(reflectionList.begin(), reflectionList.end(),
              [](const ReflectionEntry& a, const ReflectionEntry& b)
              { return a.distance < b.distance; });
}

void RenderReflections(const CShownMatch& shown)
{
    BuildReflectionList(shown);

    // Draw the board top in colour and mark its visible pixels with stencil
    // 1, writing no depth: under the marks the depth stays at the cleared far
    // plane, which is what the mirrored pieces are tested against.
    glEnable(GL_STENCIL_TEST);
    glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
    glStencilFunc(GL_ALWAYS, StencilMark, AllBits);
    glDepthMask(GL_FALSE);
    DrawBoardTop(shown);
    glDepthMask(GL_TRUE);

    // The mirror images only on the marked pixels, hiding each other by the
    // frame's usual depth test.
    glStencilFunc(GL_EQUAL, StencilMark, AllBits);
    glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
    glPushAttrib(GL_DEPTH_BUFFER_BIT);
    glDepthFunc(GL_LEQUAL);
    UseMirroredVariant(); // faint under the blend: the cheapest program
    DrawMirroredPieces(shown);
    UseFrameVariant();
    glPopAttrib();

    // Give the marked pixels the board top's depth and clear the marks.
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    glStencilOp(GL_KEEP, GL_KEEP, GL_ZERO);
    glPushAttrib(GL_DEPTH_BUFFER_BIT);
    glDepthFunc(GL_ALWAYS);
    boardTopModel.DrawDepthOnly();
    glPopAttrib();
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDisable(GL_STENCIL_TEST);
}
