// SPDX-License-Identifier: GPL-3.0-or-later
// BuildVertexArrays: every file vertex becomes one output vertex per smoothing
// group that meets at it, carrying the averaged tangent frame (normal, tangent,
// bitangent) of that group's triangles.
//
// Guards the file's arithmetic may need: a triangle of zero area or of zero
// texture-coordinate area, or one so small that its products fall below the
// float range, gets a made-up but orthonormal frame, and a frame
// sum that cancels out falls back to its first triangle's frame, so no
// non-finite number reaches the draw arrays. A corner that no group accepts
// (mask 0, a mask covered by the union of the groups but equal to none, or the
// repeated corner of a triangle that uses one vertex twice) gets an output
// vertex of its own with its triangle's frame, so every index names a real
// output vertex.
#include "assets/model.h"
#include "common/vector.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{
constexpr uint32_t Unassigned = std::numeric_limits<uint32_t>::max();

struct Frame
{
    Vec3 normal;
    Vec3 tangent;
    Vec3 bitangent;
};

bool IsFinite(Vec3 v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// How far from 1 the length of a normalised vector may be.
constexpr float UnitTolerance = 1e-3f;

// Unit vector along `v`, or `fallback` when `v` has no usable direction:
// zero, not finite, or so small that its squares lose their precision below
// the float range, so that dividing by the length does not give a unit vector.
Vec3 NormaliseOr(Vec3 v, Vec3 fallback)
{
    const float length = Length(v);
    if (!(length > 0.0f) || !std::isfinite(length))
    {
        return fallback;
    }
    const Vec3 unit = v * (1.0f / length);
    return IsFinite(unit) && std::fabs(Length(unit) - 1.0f) < UnitTolerance ? unit : fallback;
}

// Some unit vector perpendicular to the unit vector `n`.
Vec3 AnyPerpendicular(Vec3 n)
{
    const Vec3 axis = std::fabs(n.x) < 0.9f ? Vec3{1.0f, 0.0f, 0.0f} : Vec3{0.0f, 1.0f, 0.0f};
    return Normalise(Cross(n, axis));
}

Vec3 Position(const float* vertices, uint16_t v)
{
    return {vertices[3 * v], vertices[3 * v + 1], vertices[3 * v + 2]};
}

Frame TriangleFrame(const CMesh& mesh, const float* uvs, size_t f)
{
    const uint16_t a = mesh.rawFaces[3 * f];
    const uint16_t b = mesh.rawFaces[3 * f + 1];
    const uint16_t c = mesh.rawFaces[3 * f + 2];
    const Vec3 p0 = Position(mesh.rawVertices, a);
    const Vec3 e1 = Position(mesh.rawVertices, b) - p0;
    const Vec3 e2 = Position(mesh.rawVertices, c) - p0;
    const float s1 = uvs[2 * b] - uvs[2 * a];
    const float t1 = uvs[2 * b + 1] - uvs[2 * a + 1];
    const float s2 = uvs[2 * c] - uvs[2 * a];
    const float t2 = uvs[2 * c + 1] - uvs[2 * a + 1];

    const float r = 1.0f / (s1 * t2 - s2 * t1);
    Vec3 t = (e1 * t2 - e2 * t1) * r;
    const Vec3 bi = (e2 * s1 - e1 * s2) * r;

    Frame frame;
    frame.normal = NormaliseOr(Cross(e1, e2), Vec3{0.0f, 1.0f, 0.0f});
    const Vec3 n = frame.normal;
    if (!IsFinite(t))
    {
        t = Vec3{};
    }
    frame.tangent = NormaliseOr(t - n * Dot(n, t), AnyPerpendicular(n));
    // A tangent left almost along the normal by rounding gives no side.
    if (std::fabs(Dot(frame.tangent, n)) > UnitTolerance)
    {
        frame.tangent = AnyPerpendicular(n);
    }
    const Vec3 x = Normalise(Cross(frame.tangent, n));
    // B only picks the side towards which v grows; a non-finite test keeps X.
    const float side = Dot(NormaliseOr(bi, x), x);
    frame.bitangent = side < 0.0f ? x * -1.0f : x;
    return frame;
}

void Append(std::vector<float>& array, Vec3 v)
{
    array.push_back(v.x);
    array.push_back(v.y);
    array.push_back(v.z);
}

struct MeshBuilder
{
    CMesh& mesh;
    const float* uvs;
    const uint32_t* masks;
    std::vector<Frame> frames;
    uint32_t nextVertex = 0;

    void Emit(uint16_t v, const Frame& frame)
    {
        Append(mesh.positions, Position(mesh.rawVertices, v));
        mesh.texCoords.push_back(uvs[2 * v]);
        mesh.texCoords.push_back(uvs[2 * v + 1]);
        Append(mesh.normals, frame.normal);
        Append(mesh.tangents, frame.tangent);
        Append(mesh.bitangents, frame.bitangent);
        ++nextVertex;
    }

    int FirstCorner(size_t f, uint16_t v) const
    {
        for (int corner = 0; corner < 3; ++corner)
        {
            if (mesh.rawFaces[3 * f + corner] == v)
            {
                return corner;
            }
        }
        return 0;
    }

    // One output vertex: the triangles of the next group at `v`, whose mask
    // is the first one in `faces` with a bit outside `used`.
    void EmitGroup(uint16_t v, const std::vector<uint16_t>& faces, uint32_t& used)
    {
        Frame sum{};
        Frame first{};
        uint32_t groupMask = 0;
        int members = 0;
        for (const uint16_t f : faces)
        {
            const uint32_t mask = masks[f];
            const bool accepted = members == 0 ? (mask & ~used) != 0 : mask == groupMask;
            if (!accepted)
            {
                continue;
            }
            if (members == 0)
            {
                groupMask = mask;
                used |= mask;
                first = frames[f];
            }
            sum.normal = sum.normal + frames[f].normal;
            sum.tangent = sum.tangent + frames[f].tangent;
            sum.bitangent = sum.bitangent + frames[f].bitangent;
            ++members;
            mesh.indices[3 * f + FirstCorner(f, v)] = nextVertex;
        }
        const float scale = 1.0f / static_cast<float>(members);
        const Frame mean{NormaliseOr(sum.normal * scale, first.normal),
                         NormaliseOr(sum.tangent * scale, first.tangent),
                         NormaliseOr(sum.bitangent * scale, first.bitangent)};
        Emit(v, mean);
    }

    void SplitVertex(uint16_t v)
    {
        const std::vector<uint16_t>& faces = mesh.vertexFaces[v];
        uint32_t used = 0;
        int groups = 0;
        for (const uint16_t f : faces)
        {
            if ((masks[f] & ~used) != 0)
            {
                ++groups;
                used |= masks[f];
            }
        }
        used = 0;
        for (int g = 0; g < groups; ++g)
        {
            EmitGroup(v, faces, used);
        }
        for (const uint16_t f : faces)
        {
            for (int corner = 0; corner < 3; ++corner)
            {
                if (mesh.rawFaces[3 * f + corner] == v &&
                    mesh.indices[3 * f + corner] == Unassigned)
                {
                    mesh.indices[3 * f + corner] = nextVertex;
                    Emit(v, frames[f]);
                }
            }
        }
    }
};

// Texture coordinates for every vertex and a mask for every face: a missing
// or short list is completed with zeros, so lookups by vertex and face number
// stay inside the arrays.
void CompleteInputs(CMesh& mesh)
{
    if (mesh.rawTexCoords == nullptr || mesh.texCoordCount < mesh.vertexCount)
    {
        float* uvs = new float[2u * mesh.vertexCount]();
        if (mesh.rawTexCoords != nullptr)
        {
            std::copy(mesh.rawTexCoords, mesh.rawTexCoords + 2u * mesh.texCoordCount, uvs);
        }
        delete[] mesh.rawTexCoords;
        mesh.rawTexCoords = uvs;
    }
    if (mesh.smoothingGroups == nullptr)
    {
        mesh.smoothingGroups = new uint32_t[mesh.faceCount]();
    }
    if (mesh.vertexFaces == nullptr)
    {
        mesh.vertexFaces = new std::vector<uint16_t>[mesh.vertexCount];
    }
}

void BuildMesh(CMesh& mesh)
{
    CompleteInputs(mesh);
    MeshBuilder builder{mesh, mesh.rawTexCoords, mesh.smoothingGroups, {}};
    builder.frames.resize(mesh.faceCount);
    for (size_t f = 0; f < mesh.faceCount; ++f)
    {
        builder.frames[f] = TriangleFrame(mesh, mesh.rawTexCoords, f);
    }
    delete[] mesh.indices;
    mesh.indices = new uint32_t[3u * mesh.faceCount];
    std::fill(mesh.indices, mesh.indices + 3u * mesh.faceCount, Unassigned);
    const size_t expected = mesh.vertexCount;
    mesh.positions.reserve(3 * expected);
    mesh.texCoords.reserve(2 * expected);
    mesh.normals.reserve(3 * expected);
    mesh.tangents.reserve(3 * expected);
    mesh.bitangents.reserve(3 * expected);
    for (uint32_t v = 0; v < mesh.vertexCount; ++v)
    {
        builder.SplitVertex(static_cast<uint16_t>(v));
    }
}
} // namespace

void CModel::BuildVertexArrays()
{
    for (CMesh& mesh : meshes)
    {
        BuildMesh(mesh);
        delete[] mesh.rawVertices;
        delete[] mesh.rawTexCoords;
        delete[] mesh.rawFaces;
        mesh.rawVertices = nullptr;
        mesh.rawTexCoords = nullptr;
        mesh.rawFaces = nullptr;
    }
}
