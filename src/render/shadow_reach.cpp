// SPDX-License-Identifier: GPL-3.0-or-later
#include "render/shadow_reach.h"

#include "assets/model.h"
#include "common/matrix.h"
#include "common/settings.h"
#include "gpu/shader_program.h"
#include "render/frame.h"
#include "render/piece_draw.h"
#include "render/placed_model.h"
#include "render/shadow_map.h"

#include <GL/gl.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <vector>

bool boardShadowSplit = true;

namespace
{
// Map texels round the casters' rectangle that the filter still reads from:
// its four comparisons lie a texel off the point, each weighing the 2 x 2
// texels round its own, so a caster two texels away reaches the point; one
// more for the rasteriser's rounding of the casters' edges.
constexpr float FilterReachTexels = 3.0f;
// A caster's corner this close to the light's plane, or behind it, has no
// place in the map.
constexpr float NearestW = 1e-3f;

struct Point
{
    float x, y, z;
};

// m x (p, 1): clip coordinates.
std::array<float, 4> Apply(const float* m, Point p)
{
    return {m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12],
            m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
            m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14],
            m[3] * p.x + m[7] * p.y + m[11] * p.z + m[15]};
}

// An axis-aligned box in board coordinates.
struct Box
{
    Point low{std::numeric_limits<float>::max(), std::numeric_limits<float>::max(),
              std::numeric_limits<float>::max()};
    Point high{std::numeric_limits<float>::lowest(), std::numeric_limits<float>::lowest(),
               std::numeric_limits<float>::lowest()};

    bool Empty() const { return high.x < low.x; }
    void Add(Point p)
    {
        low = {std::min(low.x, p.x), std::min(low.y, p.y), std::min(low.z, p.z)};
        high = {std::max(high.x, p.x), std::max(high.y, p.y), std::max(high.z, p.z)};
    }
    Point Corner(int i) const
    {
        return {(i & 1) != 0 ? high.x : low.x, (i & 2) != 0 ? high.y : low.y,
                (i & 4) != 0 ? high.z : low.z};
    }
};

bool Casts(uint32_t casters, size_t mesh)
{
    return mesh >= BoardCasterMaskBits || (casters & (1u << mesh)) != 0;
}

// Vertex `index` of a mesh's draw arrays, moved by its model's place.
Point MeshVertex(const CMesh& mesh, uint32_t index, Vec3 offset)
{
    const size_t i = static_cast<size_t>(index) * 3;
    return {mesh.positions[i] + offset.x, mesh.positions[i + 1] + offset.y,
            mesh.positions[i + 2] + offset.z};
}

// Every vertex of a board mesh, in board coordinates.
void AddMesh(Box& box, const CMesh& mesh)
{
    const size_t vertexCount = mesh.positions.size() / 3;
    for (size_t v = 0; v < vertexCount; ++v)
    {
        box.Add(MeshVertex(mesh, static_cast<uint32_t>(v), boardModel.position));
    }
}

// A plane of board coordinates: a point p is on its inner side when
// a x + b y + c z + d >= 0.
struct Plane
{
    float a = 0.0f, b = 0.0f, c = 0.0f, d = 0.0f;
    float At(Point p) const { return a * p.x + b * p.y + c * p.z + d; }
};

struct MapPoint
{
    float u, v;
};

// The points of board space that one caster's box can darken: in front of
// the light, and seen by it within the convex hull of the box's corners on
// the map, grown by the filter's footprint; each side of that polygon is a
// plane through the light. With the polygon's bounds on the map.
struct Reach
{
    static constexpr int MaxPlanes = 9; // the light's own plane and 8 sides
    Plane planes[MaxPlanes];
    int count = 0;
    float u0 = 0.0f, v0 = 0.0f, u1 = 0.0f, v1 = 0.0f;

    // Whether the triangle lies wholly on the outer side of one plane.
    bool Misses(const Point (&triangle)[3]) const
    {
        for (int i = 0; i < count; ++i)
        {
            if (planes[i].At(triangle[0]) < 0.0f && planes[i].At(triangle[1]) < 0.0f &&
                planes[i].At(triangle[2]) < 0.0f)
            {
                return true;
            }
        }
        return false;
    }
};

// What the map's pass draws besides the non-casting meshes, box by box: the
// board's casting meshes in cells of a grid across the board, and each piece
// in sight (the cube of its half size under its placement, sunk or rolling).
// A cell's box holds the triangles whose centre lies in it, but only those
// the light pass draws: it culls the triangles facing away from the light
// (the window's back-face culling, on for good), such as the underside of
// the board, which would otherwise reach over all of it. The selector's glow
// writes no depth, so it is not in the map.
constexpr int BoardCellsAcross = 6;
constexpr int BoardCells = BoardCellsAcross * BoardCellsAcross;
constexpr int MaxCasterBoxes = BoardCells + 2 * PiecesPerSide;

// The light in board coordinates: the light pass draws the board turned by
// the board's angle.
Point LightInBoard(float boardAngle)
{
    const Matrix4 back = TurnAboutY(-boardAngle);
    const std::array<float, 4> p =
        Apply(back.data(), {lightPosition[0], lightPosition[1], lightPosition[2]});
    return {p[0], p[1], p[2]};
}

Point Minus(Point a, Point b)
{
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}

// Whether the GL culls the triangle when the light draws it: it winds
// clockwise as the light sees it, that is, the light lies behind its plane.
// A triangle edge-on to the light counts as drawn.
bool FacesAwayFromLight(const Point (&t)[3], Point light)
{
    const Point u = Minus(t[1], t[0]);
    const Point v = Minus(t[2], t[0]);
    const Point n{u.y * v.z - u.z * v.y, u.z * v.x - u.x * v.z, u.x * v.y - u.y * v.x};
    const Point toLight = Minus(light, t[0]);
    const float facing = n.x * toLight.x + n.y * toLight.y + n.z * toLight.z;
    const float scale =
        std::sqrt((n.x * n.x + n.y * n.y + n.z * n.z) *
                  (toLight.x * toLight.x + toLight.y * toLight.y + toLight.z * toLight.z));
    return facing < -1e-4f * scale;
}

// The casting meshes' drawn triangles, cell by cell, with the board turned
// by `boardAngle`; returns the boxes written.
int BoardCellBoxes(float boardAngle, uint32_t casters, Box* boxes)
{
    const Vec3 offset = boardModel.position;
    Box whole;
    size_t index = 0;
    for (const CMesh& mesh : boardModel.model.meshes)
    {
        if (Casts(casters, index++))
        {
            AddMesh(whole, mesh);
        }
    }
    if (whole.Empty())
    {
        return 0;
    }
    std::array<Box, BoardCells> cells{};
    const Point light = LightInBoard(boardAngle);
    const float cellX = (whole.high.x - whole.low.x) / BoardCellsAcross;
    const float cellZ = (whole.high.z - whole.low.z) / BoardCellsAcross;
    const auto column = [](float at, float low, float size)
    {
        const int i = size > 0.0f ? static_cast<int>((at - low) / size) : 0;
        return std::clamp(i, 0, BoardCellsAcross - 1);
    };
    index = 0;
    for (const CMesh& mesh : boardModel.model.meshes)
    {
        if (!Casts(casters, index++))
        {
            continue;
        }
        const size_t vertexCount = mesh.positions.size() / 3;
        for (size_t face = 0; mesh.indices != nullptr && face < mesh.faceCount; ++face)
        {
            const uint32_t* v = mesh.indices + face * 3;
            if (v[0] >= vertexCount || v[1] >= vertexCount || v[2] >= vertexCount)
            {
                continue; // not in the arrays: the loader makes no such face
            }
            const Point t[3] = {MeshVertex(mesh, v[0], offset), MeshVertex(mesh, v[1], offset),
                                MeshVertex(mesh, v[2], offset)};
            if (FacesAwayFromLight(t, light))
            {
                continue;
            }
            const float cx = (t[0].x + t[1].x + t[2].x) / 3.0f;
            const float cz = (t[0].z + t[1].z + t[2].z) / 3.0f;
            Box& cell = cells[column(cx, whole.low.x, cellX) * BoardCellsAcross +
                              column(cz, whole.low.z, cellZ)];
            cell.Add(t[0]);
            cell.Add(t[1]);
            cell.Add(t[2]);
        }
    }
    int count = 0;
    for (const Box& cell : cells)
    {
        if (!cell.Empty())
        {
            boxes[count++] = cell;
        }
    }
    return count;
}

int CasterBoxes(const CShownMatch& shown, uint32_t casters, std::array<Box, MaxCasterBoxes>& boxes)
{
    int count = BoardCellBoxes(shown.animation.BoardAngle(), casters, boxes.data());
    for (int side = 0; side < 2; ++side)
    {
        for (int index = 0; index < PiecesPerSide; ++index)
        {
            const CPiecePose pose = PoseOf(shown, side, index);
            if (PieceHidden(pose))
            {
                continue;
            }
            float placement[16];
            PiecePlacement(pose, placement);

            const float half = std::max(PieceModel(side, index).Extent(), PieceHalfEdge);
            Box box;
            for (int corner = 0; corner < 8; ++corner)
            {
                const Point local{(corner & 1) != 0 ? half : -half,
                                  (corner & 2) != 0 ? half : -half,
                                  (corner & 4) != 0 ? half : -half};
                const std::array<float, 4> p = Apply(placement, local);
                box.Add({p[0], p[1], p[2]});
            }
            boxes[count++] = box;
        }
    }
    return count;
}

float Turn(const MapPoint& o, const MapPoint& a, const MapPoint& b)
{
    return (a.u - o.u) * (b.v - o.v) - (a.v - o.v) * (b.u - o.u);
}

// The convex hull of the points, counter-clockwise (the monotone chain);
// returns the number of hull points written to `hull`.
int ConvexHull(std::array<MapPoint, 8> points, std::array<MapPoint, 16>& hull)
{
    std::sort(points.begin(), points.end(),
              [](const MapPoint& a, const MapPoint& b)
              { return a.u < b.u || (a.u == b.u && a.v < b.v); });
    int k = 0;
    for (const MapPoint& p : points)
    {
        while (k >= 2 && Turn(hull[k - 2], hull[k - 1], p) <= 0.0f)
        {
            --k;
        }
        hull[k++] = p;
    }
    const int lower = k + 1;
    for (int i = static_cast<int>(points.size()) - 2; i >= 0; --i)
    {
        while (k >= lower && Turn(hull[k - 2], hull[k - 1], points[i]) <= 0.0f)
        {
            --k;
        }
        hull[k++] = points[i];
    }
    return k - 1; // the last point repeats the first
}

// The reach of one box under `toLight` (board coordinates to the light's
// clip space); false when it cannot be bounded (a corner behind the light).
bool ReachOfBox(const Matrix4& toLight, const Box& box, Reach& reach)
{
    reach.count = 0;
    std::array<MapPoint, 8> corners{};
    for (int corner = 0; corner < 8; ++corner)
    {
        const std::array<float, 4> c = Apply(toLight.data(), box.Corner(corner));
        if (!(c[3] > NearestW))
        {
            return false;
        }
        corners[corner] = {c[0] / c[3] * 0.5f + 0.5f, c[1] / c[3] * 0.5f + 0.5f};
    }
    std::array<MapPoint, 16> hull{};
    const int sides = ConvexHull(corners, hull);
    if (sides < 3 || sides > Reach::MaxPlanes - 1)
    {
        return false;
    }
    const float margin = FilterReachTexels / static_cast<float>(ShadowMapSize);
    reach.u0 = reach.v0 = std::numeric_limits<float>::max();
    reach.u1 = reach.v1 = std::numeric_limits<float>::lowest();
    for (int i = 0; i < sides; ++i)
    {
        reach.u0 = std::min(reach.u0, hull[i].u - margin);
        reach.v0 = std::min(reach.v0, hull[i].v - margin);
        reach.u1 = std::max(reach.u1, hull[i].u + margin);
        reach.v1 = std::max(reach.v1, hull[i].v + margin);
    }
    // The rows of the light's clip transform: x, y and w as planes.
    const auto row = [&](int r) {
        return Plane{toLight[r], toLight[4 + r], toLight[8 + r], toLight[12 + r]};
    };
    const Plane x = row(0);
    const Plane y = row(1);
    const Plane w = row(3);
    reach.planes[reach.count++] = w; // in front of the light
    for (int i = 0; i < sides; ++i)
    {
        const MapPoint& a = hull[i];
        const MapPoint& b = hull[(i + 1) % sides];
        // Inward normal of the counter-clockwise side, and its line moved
        // out by the footprint: the farthest a square of half size `margin`
        // reaches along the normal.
        float nu = -(b.v - a.v);
        float nv = b.u - a.u;
        const float length = std::sqrt(nu * nu + nv * nv);
        if (!(length > 0.0f))
        {
            continue;
        }
        nu /= length;
        nv /= length;
        const float offset = -(nu * a.u + nv * a.v) + margin * (std::fabs(nu) + std::fabs(nv));
        // nu u + nv v + offset >= 0 with u = (x / w + 1) / 2, times 2 w (> 0).
        const float cw = nu + nv + 2.0f * offset;
        reach.planes[reach.count++] = {
            nu * x.a + nv * y.a + cw * w.a, nu * x.b + nv * y.b + cw * w.b,
            nu * x.c + nv * y.c + cw * w.c, nu * x.d + nv * y.d + cw * w.d};
    }
    return true;
}

// The reach of every caster the map holds, with the transform it was found
// under; false when one cannot be bounded (or the light is at infinity).
struct MapReach
{
    Matrix4 toLight{};
    std::array<Reach, MaxCasterBoxes> reaches{};
    int count = 0;
};

bool ReachOfTheMap(const CShownMatch& shown, MapReach& map)
{
    map.count = 0;
    if (lightPosition[3] == 0.0f)
    {
        return false;
    }
    // The light pass draws the board turned by BoardAngle under the light's
    // view.
    const Matrix4 viewTurn =
        MultiplyMatrices(lightView, TurnAboutY(shown.animation.BoardAngle()).data());
    map.toLight = MultiplyMatrices(lightProjection, viewTurn.data());
    std::array<Box, MaxCasterBoxes> boxes{};
    const int count = CasterBoxes(shown, BoardShadowCasters(), boxes);
    for (int i = 0; i < count; ++i)
    {
        if (!ReachOfBox(map.toLight, boxes[i], map.reaches[map.count++]))
        {
            return false;
        }
    }
    return true;
}

// A mesh's kept storage for the split: its vertices' places on the map this
// frame and the two face lists.
struct MeshFaces
{
    const uint32_t* indices = nullptr;
    const float* positions = nullptr;
    size_t faceCount = 0;
    std::vector<MapPoint> mapped; // per vertex; u is NaN behind the light
    std::vector<uint32_t> lit;
    std::vector<uint32_t> reached;
};

std::vector<MeshFaces> keptFaces;

MeshFaces& FacesOf(const CMesh& mesh)
{
    for (MeshFaces& kept : keptFaces)
    {
        if (kept.indices == mesh.indices && kept.positions == mesh.positions.data() &&
            kept.faceCount == mesh.faceCount)
        {
            return kept;
        }
    }
    MeshFaces made;
    made.indices = mesh.indices;
    made.positions = mesh.positions.data();
    made.faceCount = mesh.faceCount;
    made.mapped.resize(mesh.positions.size() / 3);
    made.lit.reserve(static_cast<size_t>(mesh.faceCount) * 3);
    made.reached.reserve(static_cast<size_t>(mesh.faceCount) * 3);
    keptFaces.push_back(std::move(made));
    return keptFaces.back();
}

// Whether the face can be darkened by the caster whose reach is `reach`:
// first by the bounds on the map when the face lies wholly in front of the
// light, then by the planes.
bool Reaches(const Reach& reach, const MapPoint (&mapped)[3], const Point (&triangle)[3])
{
    if (!std::isnan(mapped[0].u) && !std::isnan(mapped[1].u) && !std::isnan(mapped[2].u))
    {
        const float u0 = std::min({mapped[0].u, mapped[1].u, mapped[2].u});
        const float u1 = std::max({mapped[0].u, mapped[1].u, mapped[2].u});
        const float v0 = std::min({mapped[0].v, mapped[1].v, mapped[2].v});
        const float v1 = std::max({mapped[0].v, mapped[1].v, mapped[2].v});
        if (u1 < reach.u0 || u0 > reach.u1 || v1 < reach.v0 || v0 > reach.v1)
        {
            return false;
        }
    }
    return !reach.Misses(triangle);
}
} // namespace

bool SplitByShadowReach(const CShownMatch& shown, const CPlacedModel& placed, const CMesh& mesh,
                        CShadowSplit& split)
{
    const Vec3 offset = placed.position;
    split = CShadowSplit{};
    if (mesh.indices == nullptr || mesh.positions.empty())
    {
        return false;
    }
    MeshFaces& faces = FacesOf(mesh);
    MapReach map;
    const bool bounded = ReachOfTheMap(shown, map);
    faces.lit.clear();
    faces.reached.clear();
    if (bounded)
    {
        for (size_t v = 0; v < faces.mapped.size(); ++v)
        {
            const std::array<float, 4> c =
                Apply(map.toLight.data(), MeshVertex(mesh, static_cast<uint32_t>(v), offset));
            faces.mapped[v] = c[3] > NearestW
                                  ? MapPoint{c[0] / c[3] * 0.5f + 0.5f, c[1] / c[3] * 0.5f + 0.5f}
                                  : MapPoint{std::numeric_limits<float>::quiet_NaN(), 0.0f};
        }
    }
    const size_t vertexCount = faces.mapped.size();
    for (size_t face = 0; face < mesh.faceCount; ++face)
    {
        const uint32_t* v = mesh.indices + face * 3;
        bool lit = bounded && v[0] < vertexCount && v[1] < vertexCount && v[2] < vertexCount;
        if (lit)
        {
            const MapPoint mapped[3] = {faces.mapped[v[0]], faces.mapped[v[1]], faces.mapped[v[2]]};
            const Point triangle[3] = {MeshVertex(mesh, v[0], offset),
                                       MeshVertex(mesh, v[1], offset),
                                       MeshVertex(mesh, v[2], offset)};
            for (int i = 0; i < map.count && lit; ++i)
            {
                lit = !Reaches(map.reaches[i], mapped, triangle);
            }
        }
        std::vector<uint32_t>& list = lit ? faces.lit : faces.reached;
        list.insert(list.end(), v, v + 3);
    }
    split.litIndices = faces.lit.data();
    split.litFaces = faces.lit.size() / 3;
    split.reachedIndices = faces.reached.data();
    split.reachedFaces = faces.reached.size() / 3;
    return bounded;
}

void ForgetShadowReachMeshes()
{
    keptFaces.clear();
}

namespace
{
// Whether the main pass draws a lighting program's shadow filter now, so
// that a split pays.
bool SplitPays()
{
    return boardShadowSplit && settings.shadows && ProgramInUse() && !shaderProgram->mirrored;
}

// One mesh of `placed` (its translation applied) in two draws: its lit faces
// with the variant without the filter, then the rest with it. The filtered
// faces go last, drawn even when there are none, so that they leave the
// program current with the mesh's material, as one draw of the mesh does.
// False, having drawn nothing, when the split lights no face.
bool DrawMeshSplit(const CShownMatch& shown, CPlacedModel& placed, const CMesh& mesh)
{
    CShadowSplit faces;
    if (!SplitByShadowReach(shown, placed, mesh, faces) || faces.litFaces == 0)
    {
        return false;
    }
    shaderProgram->unshadowed = true;
    placed.model.DrawMeshFaces(mesh, faces.litIndices, faces.litFaces);
    shaderProgram->unshadowed = false;
    placed.model.DrawMeshFaces(mesh, faces.reachedIndices, faces.reachedFaces);
    return true;
}
} // namespace

void DrawBoardModel(const CShownMatch& shown)
{
    if (!SplitPays())
    {
        boardModel.Draw();
        return;
    }
    const uint32_t casters = BoardShadowCasters();
    glPushMatrix();
    glTranslatef(boardModel.position.x, boardModel.position.y, boardModel.position.z);
    size_t index = 0;
    for (const CMesh& mesh : boardModel.model.meshes)
    {
        if (Casts(casters, index++) || !DrawMeshSplit(shown, boardModel, mesh))
        {
            boardModel.model.DrawMesh(mesh);
        }
    }
    glPopMatrix();
}

void DrawBoardTop(const CShownMatch& shown)
{
    if (!SplitPays())
    {
        boardTopModel.Draw();
        return;
    }
    glPushMatrix();
    glTranslatef(boardTopModel.position.x, boardTopModel.position.y, boardTopModel.position.z);
    for (const CMesh& mesh : boardTopModel.model.meshes)
    {
        if (!DrawMeshSplit(shown, boardTopModel, mesh))
        {
            boardTopModel.model.DrawMesh(mesh);
        }
    }
    glPopMatrix();
}
