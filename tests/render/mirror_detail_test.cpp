// SPDX-License-Identifier: GPL-3.0-or-later
// The pieces' mirror images in low detail: the program's own die thinned to
// a closed surface of its own vertices, other meshes left whole, and the
// mirror drawn from it looking as it did from the whole model.
#include "common/settings.h"
#include "gpu/shader_program.h"
#include "render/mirror_detail.h"
#include "render/placed_model.h"
#include "support/art_fixture.h"
#include "support/picture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <tuple>

namespace
{
using MirrorDetail = ArtMatchTest;

using Point = std::tuple<long, long, long>;
Point Key(const float* p)
{
    return {std::lround(p[0] * 1000), std::lround(p[1] * 1000), std::lround(p[2] * 1000)};
}

// Pixels where two pictures differ, those that differ by more than eight
// levels in a channel, and the largest difference in a channel.
struct Difference
{
    int pixels = 0;
    int visible = 0;
    int largest = 0;
};

Difference Compare(const Picture& a, const Picture& b)
{
    Difference d;
    for (size_t i = 0; i < a.rgb.size(); i += 3)
    {
        int most = 0;
        for (size_t c = 0; c < 3; ++c)
        {
            most = std::max(most, std::abs(a.rgb[i + c] - b.rgb[i + c]));
        }
        d.pixels += most > 0 ? 1 : 0;
        d.visible += most > 8 ? 1 : 0;
        d.largest = std::max(d.largest, most);
    }
    return d;
}
} // namespace

// Each die keeps 108 of its 588 triangles, all on its own vertices, facing
// out, none flat; by position they close the surface (every edge met once
// each way), and the outline's extent is the model's.
TEST_F(MirrorDetail, ADieThinsToAClosedSurfaceOfItsOwnVertices)
{
    for (int side : {RedSide, GreenSide})
    {
        SCOPED_TRACE(side);
        ASSERT_EQ(dieModels[side].meshes.size(), 1u);
        const CMesh& mesh = dieModels[side].meshes.front();
        ASSERT_EQ(mesh.faceCount, 588u);
        const std::vector<uint32_t> faces = CoarseGridFaces(mesh);
        ASSERT_EQ(faces.size(), 108u * 3u);
        std::map<std::pair<Point, Point>, int> edges;
        float extent = 0.0f;
        for (size_t t = 0; t < faces.size(); t += 3)
        {
            const float* corner[3];
            for (size_t k = 0; k < 3; ++k)
            {
                ASSERT_LT(faces[t + k], mesh.positions.size() / 3);
                corner[k] = &mesh.positions[faces[t + k] * 3];
                for (size_t axis = 0; axis < 3; ++axis)
                {
                    extent = std::max(extent, std::fabs(corner[k][axis]));
                }
            }
            const float* a = corner[0];
            const float* b = corner[1];
            const float* c = corner[2];
            const float u[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
            const float v[3] = {c[0] - a[0], c[1] - a[1], c[2] - a[2]};
            const float n[3] = {u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2],
                                u[0] * v[1] - u[1] * v[0]};
            const float out = n[0] * (a[0] + b[0] + c[0]) + n[1] * (a[1] + b[1] + c[1]) +
                              n[2] * (a[2] + b[2] + c[2]);
            EXPECT_GT(out, 1e-3f) << "triangle " << t / 3 << " faces in or is flat";
            ++edges[{Key(a), Key(b)}];
            ++edges[{Key(b), Key(c)}];
            ++edges[{Key(c), Key(a)}];
        }
        EXPECT_NEAR(extent, 2.75f, 1e-3f);
        for (const auto& [edge, count] : edges)
        {
            EXPECT_EQ(count, 1) << "an edge drawn twice the same way";
            EXPECT_EQ(edges.count({edge.second, edge.first}), 1u) << "an edge left open";
        }
    }
}

// A mesh that is no grid of six faces is left whole: the key's facets, the
// board top's single face, the board with its table, a die without its
// texture coordinates.
TEST_F(MirrorDetail, AMeshThatIsNoFaceGridIsLeftWhole)
{
    CMesh bare = dieModels[RedSide].meshes.front();
    bare.texCoords.clear();
    const struct
    {
        const char* name;
        const CMesh* mesh;
    } cases[] = {
        {"key", &keyModels[RedSide].meshes.front()},
        {"board top", &boardTopModel.model.meshes.front()},
        {"board", &boardModel.model.meshes.front()},
        {"table", &boardModel.model.meshes.back()},
        {"die without texture coordinates", &bare},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(CoarseGridFaces(*c.mesh).empty());
    }
}

// In every mode the mirror drawn from the thinned dice shows what it showed
// from the whole ones: only along the far images' outlines, where the
// rounding was, do pixels differ by more than a trace (under one in a
// hundred of those the mirror changes), and none by a missing face's worth.
TEST_F(MirrorDetail, TheMirrorLooksAsFromTheWholeModels)
{
    for (ShaderMode mode : {FixedFunctionMode, PhongMode, NormalMapMode})
    {
        SCOPED_TRACE(mode);
        ASSERT_TRUE(SelectShaderMode(mode));
        settings.graphics.shadows = mode != FixedFunctionMode;
        settings.graphics.reflections = false;
        const Picture plain = RenderPicture("");
        settings.graphics.reflections = true;
        BuildMirrorDetail();
        const Picture thin = RenderPicture("");
        ForgetMirrorDetail();
        const Picture whole = RenderPicture("");
        BuildMirrorDetail();

        const Difference mirror = Compare(plain, whole);
        const Difference detail = Compare(thin, whole);
        EXPECT_GT(mirror.pixels, 2000) << "the reflections show";
        EXPECT_LT(detail.visible * 100, mirror.pixels);
        EXPECT_LT(detail.largest, 64);
    }
}
