// SPDX-License-Identifier: GPL-3.0-or-later
#include "render/shadow_casters.h"

#include "render/piece_draw.h"
#include "render/placed_model.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>

namespace
{
// The boxes of the models drawn lately, found again by the model and its
// vertex storage, so a model loaded anew is fitted anew.
struct KeptBox
{
    const CModel* model = nullptr;
    const float* positions = nullptr;
    size_t count = 0;
    std::vector<float> triangles;
};
std::array<KeptBox, 4> keptBoxes;
size_t nextKept = 0;
int lastTriangles = 0;

const std::vector<float>& TrianglesOf(const CModel& model)
{
    const float* positions = model.meshes.empty() ? nullptr : model.meshes.front().positions.data();
    const size_t count = model.meshes.empty() ? 0 : model.meshes.front().positions.size();
    for (const KeptBox& kept : keptBoxes)
    {
        if (kept.model == &model && kept.positions == positions && kept.count == count)
        {
            return kept.triangles;
        }
    }
    KeptBox& box = keptBoxes[nextKept];
    nextKept = (nextKept + 1) % keptBoxes.size();
    box = {&model, positions, count, CasterTriangles(FitCasterBox(model))};
    return box.triangles;
}

struct Corner
{
    float p[3];
};

// Appends the triangle, turned if needed so that it faces away from the
// box's centre.
void AddTriangle(std::vector<float>& out, Corner a, Corner b, Corner c)
{
    const float u[3] = {b.p[0] - a.p[0], b.p[1] - a.p[1], b.p[2] - a.p[2]};
    const float v[3] = {c.p[0] - a.p[0], c.p[1] - a.p[1], c.p[2] - a.p[2]};
    const float n[3] = {u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2],
                        u[0] * v[1] - u[1] * v[0]};
    const float outward = n[0] * (a.p[0] + b.p[0] + c.p[0]) + n[1] * (a.p[1] + b.p[1] + c.p[1]) +
                          n[2] * (a.p[2] + b.p[2] + c.p[2]);
    if (outward < 0.0f)
    {
        std::swap(b, c);
    }
    for (const Corner& corner : {a, b, c})
    {
        out.insert(out.end(), corner.p, corner.p + 3);
    }
}

// A convex quad given in order round its edge.
void AddQuad(std::vector<float>& out, Corner a, Corner b, Corner c, Corner d)
{
    AddTriangle(out, a, b, c);
    AddTriangle(out, a, c, d);
}

// The corner of face `axis` (sign `s`) toward signs (t, u) of the two other
// axes, in their order after `axis`.
Corner FaceCorner(const CCasterBox& box, int axis, float s, float t, float u)
{
    const float inner = box.half - box.chamfer;
    Corner c{};
    c.p[axis] = s * box.half;
    c.p[(axis + 1) % 3] = t * inner;
    c.p[(axis + 2) % 3] = u * inner;
    return c;
}
} // namespace

CCasterBox FitCasterBox(const CModel& model)
{
    float half = 0.0f;
    float pair = 0.0f;
    for (const CMesh& mesh : model.meshes)
    {
        for (size_t i = 0; i + 2 < mesh.positions.size(); i += 3)
        {
            const float x = std::fabs(mesh.positions[i]);
            const float y = std::fabs(mesh.positions[i + 1]);
            const float z = std::fabs(mesh.positions[i + 2]);
            half = std::max({half, x, y, z});
            pair = std::max({pair, x + y, y + z, z + x});
        }
    }
    return {half, std::clamp(2.0f * half - pair, 0.0f, half)};
}

std::vector<float> CasterTriangles(const CCasterBox& box)
{
    std::vector<float> out;
    if (box.half <= 0.0f)
    {
        return out;
    }
    const float signs[2] = {-1.0f, 1.0f};
    for (int axis = 0; axis < 3; ++axis)
    {
        for (const float s : signs)
        {
            AddQuad(out, FaceCorner(box, axis, s, -1, -1), FaceCorner(box, axis, s, 1, -1),
                    FaceCorner(box, axis, s, 1, 1), FaceCorner(box, axis, s, -1, 1));
        }
    }
    if (box.chamfer <= 0.0f)
    {
        return out;
    }
    // The band along each edge joins the two faces' corners beside it: the
    // edge of faces `axis` and the next axis, at each sign of the third.
    for (int axis = 0; axis < 3; ++axis)
    {
        const int next = (axis + 1) % 3;
        for (const float s : signs)
        {
            for (const float t : signs)
            {
                // Face `axis` at s toward t on `next`; face `next` at t
                // toward s on `axis` (its second axis after it).
                AddQuad(out, FaceCorner(box, axis, s, t, -1), FaceCorner(box, axis, s, t, 1),
                        FaceCorner(box, next, t, 1, s), FaceCorner(box, next, t, -1, s));
            }
        }
    }
    for (const float sx : signs)
    {
        for (const float sy : signs)
        {
            for (const float sz : signs)
            {
                AddTriangle(out, FaceCorner(box, 0, sx, sy, sz), FaceCorner(box, 1, sy, sz, sx),
                            FaceCorner(box, 2, sz, sx, sy));
            }
        }
    }
    return out;
}

void DrawShadowCasters(const CShownMatch& shown)
{
    lastTriangles = 0;
    glEnableClientState(GL_VERTEX_ARRAY);
    for (int side = RedSide; side <= GreenSide; ++side)
    {
        for (int index = 0; index < PiecesPerSide; ++index)
        {
            const CPiecePose pose = PoseOf(shown, side, index);
            if (PieceHidden(pose))
            {
                continue;
            }
            const std::vector<float>& triangles = TrianglesOf(PieceModel(side, index));
            float placement[16];
            PiecePlacement(pose, placement);
            glPushMatrix();
            glMultMatrixf(placement);
            glVertexPointer(3, GL_FLOAT, 0, triangles.data());
            const GLsizei corners = static_cast<GLsizei>(triangles.size() / 3);
            glDrawArrays(GL_TRIANGLES, 0, corners);
            glPopMatrix();
            lastTriangles += corners / 3;
        }
    }
    glDisableClientState(GL_VERTEX_ARRAY);
}

int LastCasterTriangles()
{
    return lastTriangles;
}
