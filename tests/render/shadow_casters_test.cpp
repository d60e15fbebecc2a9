// SPDX-License-Identifier: GPL-3.0-or-later
// The pieces' low-detail shadow casters: boxes fitted round the program's
// own die and key models, closed and facing out, and what the depth pass
// draws of them in a game.
#include "common/match_state.h"
#include "common/settings.h"
#include "gpu/shader_program.h"
#include "render/placed_model.h"
#include "render/shadow_casters.h"
#include "support/art_fixture.h"
#include "support/scene_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <tuple>

namespace
{
using Shadows = ArtMatchTest;

struct ModelCase
{
    const char* name;
    CModel* model;
    float chamfer;    // the shape's: the die's rounding, the key's facets
    size_t triangles; // at least this many in the model
};

// Whether point p lies inside the box, within `slack`.
bool Holds(const CCasterBox& box, const float* p, float slack)
{
    const float x = std::fabs(p[0]);
    const float y = std::fabs(p[1]);
    const float z = std::fabs(p[2]);
    const float h = box.half + slack;
    const float pair = 2.0f * box.half - box.chamfer + slack;
    return x <= h && y <= h && z <= h && x + y <= pair && y + z <= pair && z + x <= pair &&
           x + y + z <= 3.0f * box.half - 2.0f * box.chamfer + slack;
}

using Point = std::tuple<long, long, long>;
Point Key(const float* p)
{
    return {std::lround(p[0] * 1000), std::lround(p[1] * 1000), std::lround(p[2] * 1000)};
}
} // namespace

// Each box holds every vertex of its model and touches the model on its
// faces and its edge bands (a die's 588 triangles, the key's 44 facets); its 44 triangles face away
// from the centre and close the surface: every edge is met once each way.
TEST_F(Shadows, EachPieceCastsFromABoxFittedRoundItsModel)
{
    const ModelCase cases[] = {
        {"red die", &dieModels[RedSide], 0.5f * (2.0f - std::sqrt(2.0f)), 500},
        {"green die", &dieModels[GreenSide], 0.5f * (2.0f - std::sqrt(2.0f)), 500},
        {"red key", &keyModels[RedSide], 1.0f, 44},
        {"green key", &keyModels[GreenSide], 1.0f, 44},
    };
    for (const ModelCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        ASSERT_FALSE(c.model->meshes.empty());
        const CCasterBox box = FitCasterBox(*c.model);
        EXPECT_NEAR(box.half, 2.75f, 1e-3f);
        EXPECT_NEAR(box.chamfer, c.chamfer, 0.01f);
        size_t modelTriangles = 0;
        for (const CMesh& mesh : c.model->meshes)
        {
            modelTriangles += mesh.faceCount;
            for (size_t i = 0; i + 2 < mesh.positions.size(); i += 3)
            {
                ASSERT_TRUE(Holds(box, &mesh.positions[i], 1e-4f)) << "vertex " << i / 3;
            }
        }
        EXPECT_GE(modelTriangles, c.triangles);

        const std::vector<float> triangles = CasterTriangles(box);
        ASSERT_EQ(triangles.size(), 44u * 9u);
        std::map<std::pair<Point, Point>, int> edges;
        for (size_t t = 0; t < triangles.size(); t += 9)
        {
            const float* a = &triangles[t];
            const float* b = a + 3;
            const float* d = a + 6;
            const float u[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
            const float v[3] = {d[0] - a[0], d[1] - a[1], d[2] - a[2]};
            const float n[3] = {u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2],
                                u[0] * v[1] - u[1] * v[0]};
            const float out = n[0] * (a[0] + b[0] + d[0]) + n[1] * (a[1] + b[1] + d[1]) +
                              n[2] * (a[2] + b[2] + d[2]);
            EXPECT_GT(out, 0.0f) << "triangle " << t / 9 << " faces in or is flat";
            for (const float* corner : {a, b, d})
            {
                EXPECT_TRUE(Holds(box, corner, 1e-4f));
            }
            ++edges[{Key(a), Key(b)}];
            ++edges[{Key(b), Key(d)}];
            ++edges[{Key(d), Key(a)}];
        }
        for (const auto& [edge, count] : edges)
        {
            EXPECT_EQ(count, 1) << "an edge drawn twice the same way";
            EXPECT_EQ(edges.count({edge.second, edge.first}), 1u) << "an edge left open";
        }
    }
}

// Without a chamfer the box is a cube of 12 triangles; an empty model casts
// nothing.
TEST_F(Shadows, ABoxWithoutChamferIsACubeAndNoModelNoBox)
{
    EXPECT_EQ(CasterTriangles({1.0f, 0.0f}).size(), 12u * 9u);
    const CModel empty;
    const CCasterBox none = FitCasterBox(empty);
    EXPECT_EQ(none.half, 0.0f);
    EXPECT_TRUE(CasterTriangles(none).empty());
}

// A frame with shadows draws the map from the pieces' boxes: 44 triangles
// for each piece in sight, none for a taken one.
TEST_F(Shadows, TheDepthPassDrawsEveryPieceInSightAsItsBox)
{
    ASSERT_TRUE(SelectShaderMode(NormalMapMode));
    settings.graphics.shadows = true;
    PlayFrame();
    EXPECT_EQ(LastCasterTriangles(), 2 * PiecesPerSide * 44);

    CMatch match = matchSession->Match();
    CPieceState piece = match.Piece(GreenSide, 2);
    piece.captured = true;
    match.SetPiece(GreenSide, 2, piece);
    ShowMatch(match);
    PlayFrame();
    EXPECT_EQ(LastCasterTriangles(), (2 * PiecesPerSide - 1) * 44);
}
