// SPDX-License-Identifier: GPL-3.0-or-later
#include "assets/model.h"

#include "common/vector.h"
#include "support/asset_builder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

namespace
{
// A model read from one mesh and turned into draw arrays.
struct Built
{
    CModel model;
    explicit Built(const TdsMesh& mesh)
    {
        const Bytes file = Build3DS({}, {mesh});
        model.Read3DS(file.data(), file.size(), "m.3ds");
        model.BuildVertexArrays();
    }
    const CMesh& Mesh() const { return model.meshes.front(); }
    size_t OutputCount() const { return Mesh().positions.size() / 3; }
};

Vec3 At(const std::vector<float>& array, size_t vertex)
{
    return {array[3 * vertex], array[3 * vertex + 1], array[3 * vertex + 2]};
}

Vec3 CornerNormal(const CMesh& mesh, size_t face, int corner)
{
    return At(mesh.normals, mesh.indices[3 * face + corner]);
}

void ExpectNear(Vec3 a, Vec3 b, const char* what = "")
{
    EXPECT_NEAR(a.x, b.x, 1e-5f) << what;
    EXPECT_NEAR(a.y, b.y, 1e-5f) << what;
    EXPECT_NEAR(a.z, b.z, 1e-5f) << what;
}

// Every index names an output vertex, every draw value is a number, and the
// three frame vectors are of unit length.
void ExpectSound(const CMesh& mesh, const char* what)
{
    const size_t outputs = mesh.positions.size() / 3;
    EXPECT_EQ(mesh.texCoords.size(), 2 * outputs) << what;
    for (size_t i = 0; i < 3u * mesh.faceCount; ++i)
    {
        EXPECT_LT(mesh.indices[i], outputs) << what;
    }
    for (const std::vector<float>* array :
         {&mesh.positions, &mesh.texCoords, &mesh.normals, &mesh.tangents, &mesh.bitangents})
    {
        for (const float v : *array)
        {
            ASSERT_TRUE(std::isfinite(v)) << what;
        }
    }
    for (size_t v = 0; v < outputs; ++v)
    {
        EXPECT_NEAR(Length(At(mesh.normals, v)), 1.0f, 1e-4f) << what;
        EXPECT_NEAR(Length(At(mesh.tangents, v)), 1.0f, 1e-4f) << what;
        EXPECT_NEAR(Length(At(mesh.bitangents, v)), 1.0f, 1e-4f) << what;
    }
}

// Triangles fanned around vertex 0 at the origin (file axes z-up), each tilted
// differently, with the given masks.
TdsMesh Fan(const std::vector<uint32_t>& masks)
{
    TdsMesh m;
    m.name = "fan";
    m.vertices = {0, 0, 0};
    const size_t n = masks.size();
    for (size_t i = 0; i <= n; ++i)
    {
        const float angle = static_cast<float>(i) * 1.2f;
        m.vertices.insert(m.vertices.end(), {std::cos(angle), std::sin(angle), 0.3f * i});
    }
    for (size_t i = 0; i < n; ++i)
    {
        m.faces.insert(m.faces.end(),
                       {0, static_cast<uint16_t>(i + 1), static_cast<uint16_t>(i + 2)});
    }
    for (size_t v = 0; v < m.vertices.size() / 3; ++v)
    {
        m.uvs.insert(m.uvs.end(), {m.vertices[3 * v], m.vertices[3 * v + 1]});
    }
    m.smoothing = masks;
    return m;
}

Vec3 FaceNormal(const CMesh& mesh, size_t face)
{
    // The per-triangle normal, as seen on a corner other than the shared one
    // when that corner is not shared with a neighbour in the same group.
    return CornerNormal(mesh, face, 1);
}

// A unit cube: 8 corners, 12 triangles, each side in its own group.
TdsMesh Cube()
{
    TdsMesh m;
    m.name = "cube";
    for (int i = 0; i < 8; ++i)
    {
        m.vertices.insert(m.vertices.end(),
                          {float(i & 1), float((i >> 1) & 1), float((i >> 2) & 1)});
        m.uvs.insert(m.uvs.end(), {float(i & 1), float((i >> 1) & 1)});
    }
    const uint16_t quads[6][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4},
                                  {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};
    for (int s = 0; s < 6; ++s)
    {
        const uint16_t* q = quads[s];
        m.faces.insert(m.faces.end(), {q[0], q[1], q[2], q[0], q[2], q[3]});
        m.smoothing.insert(m.smoothing.end(), {1u << s, 1u << s});
    }
    return m;
}
} // namespace

TEST(VertexArrays, OneGroupAveragesItsTriangleNormals)
{
    const Built one(Fan({1, 1, 1, 1}));
    const CMesh& mesh = one.Mesh();
    ExpectSound(mesh, "fan");
    // Vertex 0 is one output vertex shared by all four triangles.
    for (size_t f = 0; f < 4; ++f)
    {
        EXPECT_EQ(mesh.indices[3 * f], mesh.indices[0]);
    }
    Built separate(Fan({1, 2, 4, 8}));
    Vec3 sum{};
    for (size_t f = 0; f < 4; ++f)
    {
        sum = sum + CornerNormal(separate.Mesh(), f, 0);
    }
    ExpectNear(CornerNormal(mesh, 0, 0), Normalise(sum));
    EXPECT_EQ(one.OutputCount(), 6u);
}

TEST(VertexArrays, CubeOfSixGroupsGives24VerticesWithTheirSidesNormals)
{
    const Built cube(Cube());
    const CMesh& mesh = cube.Mesh();
    ExpectSound(mesh, "cube");
    EXPECT_EQ(cube.OutputCount(), 24u);
    for (size_t f = 0; f < 12; ++f)
    {
        const Vec3 a = At(mesh.positions, mesh.indices[3 * f]);
        const Vec3 b = At(mesh.positions, mesh.indices[3 * f + 1]);
        const Vec3 c = At(mesh.positions, mesh.indices[3 * f + 2]);
        const Vec3 side = Normalise(Cross(b - a, c - a));
        for (int corner = 0; corner < 3; ++corner)
        {
            ExpectNear(CornerNormal(mesh, f, corner), side, "side normal");
        }
        // Axis-aligned: the normal is a unit axis.
        EXPECT_NEAR(std::fabs(side.x) + std::fabs(side.y) + std::fabs(side.z), 1.0f, 1e-6f);
    }
}

TEST(VertexArrays, SeamAndInterleavedGroupsSplitTheVertex)
{
    // Seam: masks 1 and 2 meet at vertex 0 (and at vertex 2).
    const Built seam(Fan({1, 2}));
    const CMesh& s = seam.Mesh();
    ExpectSound(s, "seam");
    const uint32_t first = s.indices[0];
    const uint32_t second = s.indices[3];
    ASSERT_NE(first, second);
    ExpectNear(At(s.positions, first), At(s.positions, second));
    EXPECT_EQ(s.texCoords[2 * first], s.texCoords[2 * second]);
    EXPECT_GT(Length(At(s.normals, first) - At(s.normals, second)), 0.1f);
    // Output vertices follow file vertex order, then group.
    EXPECT_EQ(first, 0u);
    EXPECT_EQ(second, 1u);

    // Masks 1, 2, 1: two groups at vertex 0, the first and third averaged.
    const Built interleaved(Fan({1, 2, 1}));
    const CMesh& m = interleaved.Mesh();
    ExpectSound(m, "1-2-1");
    EXPECT_EQ(m.indices[0], m.indices[6]);
    EXPECT_NE(m.indices[0], m.indices[3]);
    const Vec3 n0 = FaceNormal(m, 0);
    const Vec3 n2 = CornerNormal(m, 2, 2);
    ExpectNear(CornerNormal(m, 0, 0), Normalise(n0 + n2));
    ExpectNear(CornerNormal(m, 1, 0), CornerNormal(m, 1, 2));
}

TEST(VertexArrays, MirroredTextureFlipsTheFrameHandedness)
{
    const TdsMesh plain = OneTriangle("p");
    TdsMesh mirrored = plain;
    mirrored.uvs = {1, 0, 0, 0, 1, 1};
    const Built a(plain);
    const Built b(mirrored);
    ExpectSound(a.Mesh(), "plain");
    ExpectSound(b.Mesh(), "mirrored");
    const Vec3 ta = At(a.Mesh().tangents, 0), tb = At(b.Mesh().tangents, 0);
    const Vec3 ba = At(a.Mesh().bitangents, 0), bb = At(b.Mesh().bitangents, 0);
    const Vec3 n = At(a.Mesh().normals, 0);
    ExpectNear(tb, ta * -1.0f, "tangent reverses");
    ExpectNear(bb, ba, "bitangent follows v");
    EXPECT_LT(Dot(Cross(n, ta), ba) * Dot(Cross(n, tb), bb), 0.0f);
    // File x is the tangent of the plain map (u grows along x); v along file y,
    // which is -z after the turn to y-up.
    ExpectNear(ta, {1, 0, 0});
    ExpectNear(ba, {0, 0, -1});
}

TEST(VertexArrays, DegenerateInputStillGivesSoundArrays)
{
    struct Case
    {
        const char* what;
        TdsMesh mesh;
    };
    auto triangle = [](std::vector<float> vertices, std::vector<float> uvs,
                       std::vector<uint16_t> faces, std::vector<uint32_t> masks)
    {
        TdsMesh m;
        m.name = "d";
        m.vertices = std::move(vertices);
        m.uvs = std::move(uvs);
        m.faces = std::move(faces);
        m.smoothing = std::move(masks);
        return m;
    };
    const std::vector<float> tri = {0, 0, 0, 1, 0, 0, 0, 1, 0};
    const std::vector<float> uv = {0, 0, 1, 0, 0, 1};
    const Case cases[] = {
        {"zero area", triangle({1, 1, 1, 1, 1, 1, 1, 1, 1}, uv, {0, 1, 2}, {1})},
        {"zero texture area", triangle(tri, {0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f}, {0, 1, 2}, {1})},
        {"collinear texture", triangle(tri, {0, 0, 1, 1, 2, 2}, {0, 1, 2}, {1})},
        {"mask 0", triangle(tri, uv, {0, 1, 2}, {0})},
        {"vertex used twice", triangle(tri, uv, {0, 0, 1, 1, 2, 0}, {1, 1})},
        {"masks 1, 2 and 3",
         triangle({0, 0, 0, 1, 0, 0, 0, 1, 0, -1, 0, 0, 0, -1, 0}, {0, 0, 1, 0, 0, 1, 1, 1, 0, 0},
                  {0, 1, 2, 0, 2, 3, 0, 3, 4}, {1, 2, 3})},
        {"opposite normals cancel", triangle(tri, uv, {0, 1, 2, 0, 2, 1}, {1, 1})},
        {"no smoothing list", triangle(tri, uv, {0, 1, 2}, {})},
        {"no texture coordinates", triangle(tri, {}, {0, 1, 2}, {1})},
        {"short texture list", triangle(tri, {0, 0}, {0, 1, 2}, {1})},
        {"huge coordinates", triangle({0, 0, 0, 3e38f, 0, 0, 0, 3e38f, 0}, uv, {0, 1, 2}, {1})},
        // Edges whose products fall below the float range: the normal's
        // length is computed from squares that underflow (found by fuzzing).
        {"edges near the smallest floats",
         triangle({0, 0, 0, 0, -1.24751e-40f, 0, 1.43493e-42f, -1.24839e-40f, 2.31148e17f}, uv,
                  {0, 1, 2}, {1})},
    };
    for (const Case& c : cases)
    {
        const Built built(c.mesh);
        ExpectSound(built.Mesh(), c.what);
        EXPECT_EQ(built.Mesh().rawFaces, nullptr);
        EXPECT_EQ(built.Mesh().rawTexCoords, nullptr);
    }
    // A corner that no group accepts keeps its triangle's own normal.
    const Built covered(cases[5].mesh);
    const CMesh& m = covered.Mesh();
    const std::set<uint32_t> atVertex0 = {m.indices[0], m.indices[3], m.indices[6]};
    EXPECT_EQ(atVertex0.size(), 3u);
}
