// SPDX-License-Identifier: GPL-3.0-or-later
#include "render/reflections.h"

#include "game/player.h"
#include "gpu/shader_program.h"
#include "render/camera.h"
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

void AppendIfStanding(const CPlayer& side, PickName name)
{
    const CPiece* piece = const_cast<CPlayer&>(side).FindPiece(name);
    if (piece == nullptr || piece->captured)
    {
        return;
    }
    const Vec3 eye = camera != nullptr ? camera->eye : Vec3{};
    const float dx = piece->x - eye.x;
    const float dy = piece->y - eye.y;
    const float dz = piece->z - eye.z;
    reflectionList.push_back({name, std::sqrt(dx * dx + dy * dy + dz * dz)});
}

CPiece* PieceFor(PickName name)
{
    return (name & RedPickBase) != 0 ? players[0].FindPiece(name) : players[1].FindPiece(name);
}

void DrawMirroredPieces()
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
        if (CPiece* piece = PieceFor(entry.pickName))
        {
            piece->Draw();
        }
    }
    glPopAttrib();
    glDisable(GL_CLIP_PLANE0);
    glPopMatrix();
    glDisable(GL_BLEND);
    glPopAttrib();
}
} // namespace

void BuildReflectionList()
{
    reflectionList.clear();
    for (int i = 0; i < PiecesPerSide; ++i)
    {
        AppendIfStanding(players[0], RedPickBase + i);
        AppendIfStanding(players[1], GreenPickBase + i);
    }
    std::sort(reflectionList.begin(), reflectionList.end(),
              [](const ReflectionEntry& a, const ReflectionEntry& b)
              { return a.distance < b.distance; });
}

void RenderReflections()
{
    BuildReflectionList();

    // Draw the board top in colour and mark its visible pixels with stencil
    // 1, writing no depth: under the marks the depth stays at the cleared far
    // plane, which is what the mirrored pieces are tested against.
    glEnable(GL_STENCIL_TEST);
    glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
    glStencilFunc(GL_ALWAYS, StencilMark, AllBits);
    glDepthMask(GL_FALSE);
    DrawBoardTop();
    glDepthMask(GL_TRUE);

    // The mirror images only on the marked pixels, hiding each other by the
    // frame's usual depth test.
    glStencilFunc(GL_EQUAL, StencilMark, AllBits);
    glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
    glPushAttrib(GL_DEPTH_BUFFER_BIT);
    glDepthFunc(GL_LEQUAL);
    UseMirroredVariant(); // faint under the blend: the cheapest program
    DrawMirroredPieces();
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
