// SPDX-License-Identifier: GPL-3.0-or-later
#include "models.h"

#include "layout.h"
#include "mesh_builder.h"

#include <algorithm>
#include <cmath>

using namespace layout;

namespace
{
constexpr float kPi = 3.14159265358979f;
// Bits 0 to 5 belong to the six flat faces, so the rounded bands of all faces share the next one
// and are shaded across the cube's edges.
constexpr std::uint32_t kBevelGroup = 1u << 6;

void AddMesh(TdsScene& scene, const MaterialLook& look, const CMeshBuilder& mesh,
             const std::string& objectName)
{
    scene.materials.push_back(
        {look.name, look.ambient, look.diffuse, look.specular, look.texture, look.normalMap});
    // The mesh refers to its material by this name, so two looks in one scene need different
    // names.
    scene.meshes.push_back(mesh.ToTds(objectName, look.name));
}

TdsScene SingleMeshScene(const MaterialLook& look, const CMeshBuilder& mesh,
                         const std::string& objectName)
{
    TdsScene scene;
    AddMesh(scene, look, mesh, objectName);
    return scene;
}

// Grid lines of one face axis: the flat middle, then the rounded band in two
// segments; the rest of the roundness is the smoothed normals' (and, in
// normal mapping, the normal map's). A thin segment where the band leaves
// the flat face makes the averaged normals meet it with hardly a crease; at
// the edge the two faces' segments average to the edge's own normal. A die
// is 588 triangles.
std::vector<float> DieGridLines()
{
    const float inner = kDieHalf - kDieBevel;
    const float degrees[] = {0.0f, 1.5f, 23.25f, 45.0f};
    std::vector<float> band;
    // RoundedCubePoint turns a flat offset of bevel * tan(d) into a point d degrees round the
    // bevel. With inner at 2.25, the angle 23.25 gives a line at 2.465 and 45 gives 2.75.
    for (const float d : degrees)
        band.push_back(inner + kDieBevel * std::tan(d * kPi / 180.0f));
    // The tangent of a rounded 45 degrees may miss 1 slightly; the exact value makes the borders
    // of neighbouring faces meet.
    band.back() = kDieHalf;
    std::vector<float> lines;
    for (auto it = band.rbegin(); it != band.rend(); ++it)
        lines.push_back(-*it);
    lines.insert(lines.end(), band.begin(), band.end());
    return lines;
}

// Pulls a point of the sharp cube onto the rounded one: clamp to the inner cube, then go kDieBevel
// outwards from there. The middle of a face stays where it is, while an edge point (2.75, 2.75, 0)
// moves to about (2.604, 2.604, 0).
Vec3f RoundedCubePoint(Vec3f p)
{
    const float a = kDieHalf - kDieBevel;
    const Vec3f inner{std::clamp(p.x, -a, a), std::clamp(p.y, -a, a), std::clamp(p.z, -a, a)};
    return inner + Normalised(p - inner) * kDieBevel;
}

void AddDieFace(CMeshBuilder& mesh, const CubeFace& face, std::uint32_t faceGroup)
{
    const std::vector<float> lines = DieGridLines();
    const int n = static_cast<int>(lines.size());
    const auto cell = DieCellOrigin(face.value);
    const float cellW = 1.0f / kDieAtlasColumns, cellH = 1.0f / kDieAtlasRows;
    std::vector<std::uint16_t> ids(static_cast<std::size_t>(n) * n);
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i)
        {
            const Vec3f p = face.normal * kDieHalf + face.eu * lines[i] + face.ev * lines[j];
            // Texture coordinates come from the flat grid rather than the rounded point, so each
            // face fills its atlas cell from edge to edge.
            const float s = (lines[i] + kDieHalf) / (2 * kDieHalf);
            const float t = (lines[j] + kDieHalf) / (2 * kDieHalf);
            ids[j * n + i] =
                mesh.AddVertex(RoundedCubePoint(p), cell[0] + s * cellW, cell[1] + t * cellH);
        }
    // With eight lines this is 3, the cell from -2.25 to 2.25, the one flat part of the face.
    const int mid = n / 2 - 1;
    for (int j = 0; j + 1 < n; ++j)
        for (int i = 0; i + 1 < n; ++i)
        {
            const std::uint32_t group = (i == mid && j == mid) ? faceGroup : kBevelGroup;
            mesh.AddQuad(ids[j * n + i], ids[j * n + i + 1], ids[(j + 1) * n + i + 1],
                         ids[(j + 1) * n + i], group, face.normal);
        }
}

Vec3f Axis(int k, float sign)
{
    Vec3f v;
    (k == 0 ? v.x : k == 1 ? v.y : v.z) = sign;
    return v;
}

void AddKeyFaces(CMeshBuilder& mesh)
{
    // Leaves a flat square from -1.75 to 1.75; the edge strips and corner triangles fill the rest.
    const float s = kDieHalf - kKeyChamfer;
    for (const CubeFace& face : CubeFaces())
    {
        std::uint16_t q[4];
        const float corner[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
        for (int c = 0; c < 4; ++c)
        {
            const Vec3f p = face.normal * kDieHalf + face.eu * (corner[c][0] * s) +
                            face.ev * (corner[c][1] * s);
            // u runs from 0 to 0.5 and v from 0 to 1, so the faces use the left half of the
            // texture. The edge strips take 0.55 to 0.95 both ways, and the corners lie at v 0.1
            // to 0.4 in the right half.
            q[c] = mesh.AddVertex(p, 0.5f * (corner[c][0] + 1) * 0.5f, 0.5f * (corner[c][1] + 1));
        }
        mesh.AddQuad(q[0], q[1], q[2], q[3], 1u << 0, face.normal);
    }
}

void AddKeyEdgesAndCorners(CMeshBuilder& mesh)
{
    const float s = kDieHalf - kKeyChamfer;
    for (int i = 0; i < 3; ++i)
        for (int j = i + 1; j < 3; ++j)
        {
            // The axis left over, along which the edge runs: for i = 0 and j = 2 it is 1. Three
            // pairs with four sign choices each give the twelve edges.
            const int k = 3 - i - j;
            for (const float si : {-1.0f, 1.0f})
                for (const float sj : {-1.0f, 1.0f})
                {
                    const Vec3f n1 = Axis(i, si), n2 = Axis(j, sj), t = Axis(k, 1);
                    // a lies on the rim of one face and b on that of the other, for example at
                    // (2.75, 1.75) and (1.75, 2.75), which makes the strip slope at 45 degrees.
                    const Vec3f a = n1 * kDieHalf + n2 * s, b = n2 * kDieHalf + n1 * s;
                    const std::uint16_t q0 = mesh.AddVertex(a - t * s, 0.55f, 0.55f);
                    const std::uint16_t q1 = mesh.AddVertex(a + t * s, 0.95f, 0.55f);
                    const std::uint16_t q2 = mesh.AddVertex(b + t * s, 0.95f, 0.95f);
                    const std::uint16_t q3 = mesh.AddVertex(b - t * s, 0.55f, 0.95f);
                    mesh.AddQuad(q0, q1, q2, q3, 1u << 1, n1 + n2);
                }
        }
    for (const float sx : {-1.0f, 1.0f})
        for (const float sy : {-1.0f, 1.0f})
            for (const float sz : {-1.0f, 1.0f})
            {
                // The corner's own direction serves as outward. Mirroring reverses the winding of
                // px, py, pz in half the corners, and AddTriangle puts it right.
                const Vec3f c{sx, sy, sz};
                const Vec3f px{sx * kDieHalf, sy * s, sz * s};
                const Vec3f py{sx * s, sy * kDieHalf, sz * s};
                const Vec3f pz{sx * s, sy * s, sz * kDieHalf};
                mesh.AddTriangle(mesh.AddVertex(px, 0.6f, 0.1f), mesh.AddVertex(py, 0.9f, 0.1f),
                                 mesh.AddVertex(pz, 0.75f, 0.4f), 1u << 2, c);
            }
}

// The four fins round one face of the die, each a mitred strip from the
// die's edge outwards, both sides facing out. Texture coordinates carry the
// distance out from the edge in s - t (0 at the edge, 0.5 at the fin's rim)
// and the place along the edge in s + t, so the selector's scroll, which
// moves s and t alike, runs the shimmer along the edges and leaves the fade.
void AddSelectorFins(CMeshBuilder& mesh, const CubeFace& face)
{
    constexpr float kAlongTile = 11.0f;
    const float inner = kDieHalf, outer = kDieHalf + kSelectorGlow;
    const Vec3f plane = face.normal * kSelectorPlane;
    const Vec3f sides[4][2] = {{face.eu, face.ev},
                               {face.ev, face.eu * -1},
                               {face.eu * -1, face.ev * -1},
                               {face.ev * -1, face.eu}};
    for (const auto& side : sides)
    {
        // Named references rather than a structured binding: clang 14 cannot
        // capture a binding in a lambda.
        const Vec3f& out = side[0];
        const Vec3f& along = side[1];
        const auto vertex = [&](float distance, float at, float r)
        {
            const float a = at / kAlongTile;
            return mesh.AddVertex(plane + out * distance + along * at, a + 0.25f * r,
                                  a - 0.25f * r);
        };
        for (const float facing : {1.0f, -1.0f})
        {
            const std::uint32_t group = facing > 0 ? 1u << 0 : 1u << 1;
            mesh.AddQuad(vertex(inner, -inner, 0), vertex(inner, inner, 0),
                         vertex(outer, outer, 1), vertex(outer, -outer, 1), group,
                         face.normal * facing);
        }
    }
}

// One side of the frame: the profile swept along a straight edge of the
// playing area, mitred at both ends. `outAxis` points away from the playing
// area, `alongAxis` along the side; halfOut and halfAlong are the playing
// area's half extents across and along this side.
void AddFrameSide(CMeshBuilder& mesh, Vec3f outAxis, Vec3f alongAxis, float halfOut,
                  float halfAlong)
{
    constexpr int kPieces = 14;
    constexpr float kTile = 12.0f;
    const auto& profile = FrameProfile();
    const std::vector<float> v = FrameProfileV();
    for (std::size_t p = 0; p + 1 < profile.size(); ++p)
    {
        const ProfilePoint a = profile[p], b = profile[p + 1];
        // The segment's direction turned a quarter, (out, y) to (-y, out). The first segment
        // rises, so it faces the playing area; the level top faces up; the last falls and faces
        // away.
        const Vec3f outward =
            Normalised(outAxis * (-(b.y - a.y)) + Vec3f{0, 1, 0} * (b.out - a.out));
        std::vector<std::uint16_t> lower, upper;
        for (int s = 0; s <= kPieces; ++s)
        {
            const float f = -1.0f + 2.0f * s / kPieces;
            const auto point = [&](const ProfilePoint& q, float vq)
            {
                // The half length grows with the distance out, so at f = 1 or -1 the end lies on
                // the diagonal where the neighbouring side ends too. At out = 4.1 a half side of
                // 24.75 becomes 28.85.
                const float along = f * (halfAlong + q.out);
                const Vec3f pos =
                    outAxis * (halfOut + q.out) + alongAxis * along + Vec3f{0, q.y, 0};
                return mesh.AddVertex(pos, along / kTile, vq);
            };
            lower.push_back(point(a, v[p]));
            upper.push_back(point(b, v[p + 1]));
        }
        // One bit per profile segment keeps the folds between segments sharp, while the pieces
        // along the side shade as one.
        for (int s = 0; s < kPieces; ++s)
            mesh.AddQuad(lower[s], lower[s + 1], upper[s + 1], upper[s], 1u << p, outward);
    }
}
// A point of the table's disc texture: `fraction` of the way from the centre
// to the texture's edge, in the direction `angle`.
std::array<float, 2> TableUv(float fraction, float angle)
{
    return {0.5f + 0.5f * fraction * std::cos(angle), 0.5f + 0.5f * fraction * std::sin(angle)};
}

// Rings of the table: the flat top out to its radius in even steps, then the
// rounded rim (distance beyond the radius, drop below the top).
CMeshBuilder TableMesh()
{
    constexpr int kSegments = 64;
    constexpr int kTopRings = 10;
    // The first row is the border of the flat top; it serves the differences below and gets no
    // ring of its own.
    const float rim[][2] = {{0.0f, 0.0f}, {0.6f, -0.25f}, {0.95f, -0.9f}, {1.0f, -2.6f}};
    CMeshBuilder mesh;
    const auto ringVertices = [&](float radius, float y, float fraction)
    {
        std::vector<std::uint16_t> ring;
        // No vertex is doubled where the circle closes, since the disc's texture has no seam; the
        // faces wrap with % kSegments, so 63 joins 0.
        for (int s = 0; s < kSegments; ++s)
        {
            const float a = 2 * kPi * s / kSegments;
            const auto uv = TableUv(fraction, a);
            ring.push_back(mesh.AddVertex({radius * std::cos(a), y, radius * std::sin(a)}, uv[0],
                                          uv[1]));
        }
        return ring;
    };
    const std::uint16_t centre = mesh.AddVertex({0, kTableTopY, 0}, 0.5f, 0.5f);
    std::vector<std::uint16_t> inner;
    for (int k = 1; k <= kTopRings; ++k)
    {
        const float f = static_cast<float>(k) / kTopRings;
        const std::vector<std::uint16_t> ring =
            ringVertices(kTableRadius * f, kTableTopY, kTableFeltEdge * f);
        for (int s = 0; s < kSegments; ++s)
        {
            const int n = (s + 1) % kSegments;
            if (inner.empty())
                mesh.AddTriangle(centre, ring[n], ring[s], 1u << 0, {0, 1, 0});
            else
                mesh.AddQuad(inner[s], inner[n], ring[n], ring[s], 1u << 0, {0, 1, 0});
        }
        inner = ring;
    }
    for (std::size_t k = 1; k < std::size(rim); ++k)
    {
        // Gives 0.955, 0.97 and 0.985, so the rim stays in the wood band and short of the
        // texture's edge.
        const float f = kTableFeltEdge + (1 - kTableFeltEdge) * k / std::size(rim);
        const std::vector<std::uint16_t> ring =
            ringVertices(kTableRadius + rim[k][0], kTableTopY + rim[k][1], f);
        for (int s = 0; s < kSegments; ++s)
        {
            const int n = (s + 1) % kSegments;
            const float a = 2 * kPi * (s + 0.5f) / kSegments;
            const Vec3f out{std::cos(a), 0, std::sin(a)};
            const float slope = rim[k][0] - rim[k - 1][0];
            const float drop = rim[k - 1][1] - rim[k][1];
            // Perpendicular to the slope: the first rim step goes 0.6 out and 0.25 down, so its
            // normal leans mostly up.
            mesh.AddQuad(inner[s], inner[n], ring[n], ring[s], 1u << 1,
                         Normalised(out * drop + Vec3f{0, 1, 0} * slope));
        }
        inner = ring;
    }
    return mesh;
}
} // namespace

TdsScene DieScene(const MaterialLook& look)
{
    CMeshBuilder mesh;
    for (const CubeFace& face : CubeFaces())
        AddDieFace(mesh, face, 1u << (face.value - 1));
    return SingleMeshScene(look, mesh, "Die");
}

TdsScene KeyScene(const MaterialLook& look)
{
    CMeshBuilder mesh;
    AddKeyFaces(mesh);
    AddKeyEdgesAndCorners(mesh);
    return SingleMeshScene(look, mesh, "Key");
}

TdsScene SelectorScene(const MaterialLook& look)
{
    CMeshBuilder mesh;
    for (const CubeFace& face : CubeFaces())
        AddSelectorFins(mesh, face);
    return SingleMeshScene(look, mesh, "Selector");
}

TdsScene BoardScene(const MaterialLook& look, const MaterialLook& table)
{
    CMeshBuilder mesh;
    // The half extents swap places between the x and z sides, since the board is longer in z.
    AddFrameSide(mesh, {1, 0, 0}, {0, 0, 1}, kBoardHalfX, kBoardHalfZ);
    AddFrameSide(mesh, {-1, 0, 0}, {0, 0, -1}, kBoardHalfX, kBoardHalfZ);
    AddFrameSide(mesh, {0, 0, 1}, {-1, 0, 0}, kBoardHalfZ, kBoardHalfX);
    AddFrameSide(mesh, {0, 0, -1}, {1, 0, 0}, kBoardHalfZ, kBoardHalfX);
    // The underside reaches the frame's outer edge, 26.1 by 28.85 from the centre, and closes the
    // board below.
    const float ox = kBoardHalfX + FrameProfile().back().out;
    const float oz = kBoardHalfZ + FrameProfile().back().out;
    const std::uint16_t a = mesh.AddVertex({-ox, 0, -oz}, 0.0f, 0.02f);
    const std::uint16_t b = mesh.AddVertex({ox, 0, -oz}, 4.0f, 0.02f);
    const std::uint16_t c = mesh.AddVertex({ox, 0, oz}, 4.0f, 0.1f);
    const std::uint16_t d = mesh.AddVertex({-ox, 0, oz}, 0.0f, 0.1f);
    mesh.AddQuad(a, b, c, d, 1u << 10, {0, -1, 0});
    TdsScene scene = SingleMeshScene(look, mesh, "Board");
    AddMesh(scene, table, TableMesh(), "Table");
    return scene;
}

TdsScene BoardTopScene(const MaterialLook& look)
{
    constexpr int kCellsPerSquare = 2;
    const int nu = kColumns * kCellsPerSquare, nv = kRows * kCellsPerSquare;
    CMeshBuilder mesh;
    std::vector<std::uint16_t> ids;
    for (int j = 0; j <= nv; ++j)
        for (int i = 0; i <= nu; ++i)
        {
            const float u = static_cast<float>(i) / nu, v = static_cast<float>(j) / nv;
            // u runs toward -z and v toward +x: (0, 0) is at x = -22, z = 24.75, and (1, 1) at the
            // opposite corner.
            const Vec3f p{-kBoardHalfX + v * 2 * kBoardHalfX, kBoardTopY,
                          kBoardHalfZ - u * 2 * kBoardHalfZ};
            ids.push_back(mesh.AddVertex(p, u, v));
        }
    for (int j = 0; j < nv; ++j)
        for (int i = 0; i < nu; ++i)
        {
            // A row holds one vertex more than it has cells: 18 cells need 19.
            const int row = nu + 1;
            mesh.AddQuad(ids[j * row + i], ids[j * row + i + 1], ids[(j + 1) * row + i + 1],
                         ids[(j + 1) * row + i], 1u, {0, 1, 0});
        }
    return SingleMeshScene(look, mesh, "BoardTop");
}
