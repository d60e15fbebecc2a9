// SPDX-License-Identifier: GPL-3.0-or-later
#include "render/mirror_detail.h"

#include "render/placed_model.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <tuple>

namespace
{
constexpr int FaceCount = 6;
constexpr int MinimumLines = 6;

// Texture coordinates of one grid line compared exactly as written: a grid's
// vertices on one line share the same float.
long long LineKey(float value)
{
    return std::llround(static_cast<double>(value) * 1048576.0);
}

// The face a triangle lies on: the axis and sign of its centre's largest
// coordinate, 0..5; -1 for a triangle on the centre.
int FaceOf(const CMesh& mesh, size_t triangle)
{
    float centre[3] = {0.0f, 0.0f, 0.0f};
    for (size_t corner = 0; corner < 3; ++corner)
    {
        const uint32_t vertex = mesh.indices[triangle * 3 + corner];
        for (size_t k = 0; k < 3; ++k)
        {
            centre[k] += mesh.positions[vertex * 3 + k];
        }
    }
    int axis = 0;
    for (int k = 1; k < 3; ++k)
    {
        if (std::fabs(centre[k]) > std::fabs(centre[axis]))
        {
            axis = k;
        }
    }
    if (centre[axis] == 0.0f)
    {
        return -1;
    }
    return axis * 2 + (centre[axis] > 0.0f ? 1 : 0);
}

// Along one direction of one face: the grid line of each coordinate value,
// and where each line goes. Of n lines (n even) the two outer and the two
// middle ones stay; each other line goes to the nearer of the two ends of
// its half.
struct FaceLines
{
    std::vector<long long> values; // sorted, distinct
    std::vector<int> target;

    int Index(long long value) const
    {
        return static_cast<int>(std::lower_bound(values.begin(), values.end(), value) -
                                values.begin());
    }

    bool Thin()
    {
        std::sort(values.begin(), values.end());
        values.erase(std::unique(values.begin(), values.end()), values.end());
        const int n = static_cast<int>(values.size());
        if (n < MinimumLines || n % 2 != 0)
        {
            return false;
        }
        const int half = n / 2;
        target.resize(static_cast<size_t>(n));
        for (int i = 0; i < half; ++i)
        {
            const int low = 0;
            const int high = half - 1;
            const int kept = (i - low) <= (high - i) ? low : high;
            target[static_cast<size_t>(i)] = kept;
            target[static_cast<size_t>(n - 1 - i)] = n - 1 - kept;
        }
        return true;
    }
};

struct FaceGrid
{
    FaceLines u;
    FaceLines v;
};

// A grid vertex: its face, its two line numbers and the smoothing group of
// a triangle that uses it (a vertex split by smoothing has one copy a group).
using GridKey = std::tuple<int, int, int, uint32_t>;

struct MirrorDetail
{
    const uint32_t* indices = nullptr; // the model's triangles it was made from
    size_t faceCount = 0;
    size_t vertexCount = 0;
    std::vector<uint32_t> faces;
};
std::array<MirrorDetail, 2> dieDetail;
} // namespace

std::vector<uint32_t> CoarseGridFaces(const CMesh& mesh)
{
    const size_t vertexCount = mesh.positions.size() / 3;
    if (mesh.indices == nullptr || mesh.faceCount == 0 || mesh.texCoords.size() != vertexCount * 2)
    {
        return {};
    }
    const size_t triangles = mesh.faceCount;
    std::vector<int> faceOf(triangles);
    std::array<FaceGrid, FaceCount> grids;
    for (size_t t = 0; t < triangles; ++t)
    {
        for (size_t corner = 0; corner < 3; ++corner)
        {
            if (mesh.indices[t * 3 + corner] >= vertexCount)
            {
                return {};
            }
        }
        faceOf[t] = FaceOf(mesh, t);
        if (faceOf[t] < 0)
        {
            return {};
        }
        FaceGrid& grid = grids[static_cast<size_t>(faceOf[t])];
        for (size_t corner = 0; corner < 3; ++corner)
        {
            const uint32_t vertex = mesh.indices[t * 3 + corner];
            grid.u.values.push_back(LineKey(mesh.texCoords[vertex * 2]));
            grid.v.values.push_back(LineKey(mesh.texCoords[vertex * 2 + 1]));
        }
    }
    for (FaceGrid& grid : grids)
    {
        if (!grid.u.Thin() || !grid.v.Thin() || grid.u.values.size() != grid.v.values.size() ||
            grid.u.values.size() != grids[0].u.values.size())
        {
            return {};
        }
    }

    const auto groupOf = [&mesh](size_t t)
    { return mesh.smoothingGroups != nullptr ? mesh.smoothingGroups[t] : 0u; };
    const auto lineOf = [&](size_t t, uint32_t vertex)
    {
        const FaceGrid& grid = grids[static_cast<size_t>(faceOf[t])];
        return std::pair<int, int>{grid.u.Index(LineKey(mesh.texCoords[vertex * 2])),
                                   grid.v.Index(LineKey(mesh.texCoords[vertex * 2 + 1]))};
    };
    std::map<GridKey, uint32_t> vertexAt;
    for (size_t t = 0; t < triangles; ++t)
    {
        for (size_t corner = 0; corner < 3; ++corner)
        {
            const uint32_t vertex = mesh.indices[t * 3 + corner];
            const auto [i, j] = lineOf(t, vertex);
            vertexAt.emplace(GridKey{faceOf[t], i, j, groupOf(t)}, vertex);
        }
    }

    std::vector<uint32_t> faces;
    for (size_t t = 0; t < triangles; ++t)
    {
        const FaceGrid& grid = grids[static_cast<size_t>(faceOf[t])];
        uint32_t corners[3] = {};
        bool found = true;
        for (size_t corner = 0; corner < 3 && found; ++corner)
        {
            const auto [i, j] = lineOf(t, mesh.indices[t * 3 + corner]);
            const GridKey key{faceOf[t], grid.u.target[static_cast<size_t>(i)],
                              grid.v.target[static_cast<size_t>(j)], groupOf(t)};
            const auto at = vertexAt.find(key);
            found = at != vertexAt.end();
            corners[corner] = found ? at->second : 0;
        }
        if (!found)
        {
            return {};
        }
        // A triangle whose corners fell together is gone.
        if (corners[0] != corners[1] && corners[1] != corners[2] && corners[0] != corners[2])
        {
            faces.insert(faces.end(), corners, corners + 3);
        }
    }
    if (faces.empty() || faces.size() >= triangles * 3)
    {
        return {};
    }
    return faces;
}

void BuildMirrorDetail()
{
    for (size_t side = 0; side < dieDetail.size(); ++side)
    {
        MirrorDetail& detail = dieDetail[side];
        detail = MirrorDetail();
        const CModel& model = dieModels[side];
        if (model.meshes.size() != 1)
        {
            continue;
        }
        const CMesh& mesh = model.meshes.front();
        detail.faces = CoarseGridFaces(mesh);
        detail.indices = mesh.indices;
        detail.faceCount = mesh.faceCount;
        detail.vertexCount = mesh.positions.size() / 3;
    }
}

void ForgetMirrorDetail()
{
    for (MirrorDetail& detail : dieDetail)
    {
        detail = MirrorDetail();
    }
}

void DrawMirrorDetail(CModel& model)
{
    for (size_t side = 0; side < dieDetail.size(); ++side)
    {
        const MirrorDetail& detail = dieDetail[side];
        if (&model != &dieModels[side] || detail.faces.empty() || model.meshes.size() != 1)
        {
            continue;
        }
        const CMesh& mesh = model.meshes.front();
        // A model loaded since the thinning was made draws whole.
        if (mesh.indices == detail.indices && mesh.faceCount == detail.faceCount &&
            mesh.positions.size() / 3 == detail.vertexCount)
        {
            model.DrawMeshFaces(mesh, detail.faces.data(), detail.faces.size() / 3);
            return;
        }
    }
    model.Draw();
}
