// SPDX-License-Identifier: GPL-3.0-or-later
#include "mesh_builder.h"

#include <cassert>
#include <cmath>

// Builds an indexed triangle mesh in parallel arrays: a vertex adds one entry to positions and one
// to uvs, a triangle one to faces and one to groups. Quads go through AddTriangle, so winding is
// settled in one place, and ToTds copies the result out for the writer. Vertices must be added
// before the triangles that name them, since the winding test reads their positions.
Vec3f Normalised(Vec3f v)
{
    const float len = std::sqrt(Dot(v, v));
    return len > 0.0f ? v * (1.0f / len) : v;
}

std::uint16_t CMeshBuilder::AddVertex(Vec3f position, float u, float v)
{
    assert(positions.size() < 0xFFFF);
    positions.push_back(position);
    uvs.push_back({u, v});
    return static_cast<std::uint16_t>(positions.size() - 1);
}

void CMeshBuilder::AddTriangle(std::uint16_t a, std::uint16_t b, std::uint16_t c,
                               std::uint32_t group, Vec3f outward)
{
    // The cross product points to the side from which a, b, c run counter-clockwise; when that is
    // against `outward`, swapping two corners turns the triangle over.
    const Vec3f n = Cross(positions[b] - positions[a], positions[c] - positions[a]);
    if (Dot(n, outward) < 0.0f)
        faces.push_back({a, c, b});
    else
        faces.push_back({a, b, c});
    groups.push_back(group);
}

void CMeshBuilder::AddQuad(std::uint16_t a, std::uint16_t b, std::uint16_t c, std::uint16_t d,
                           std::uint32_t group, Vec3f outward)
{
    // Both halves share the diagonal a-c, so the corners must go round the quad in order.
    AddTriangle(a, b, c, group, outward);
    AddTriangle(a, c, d, group, outward);
}

void CMeshBuilder::Append(const CMeshBuilder& other)
{
    // Taken before the insert below: with 10 vertices here, the other builder's face 0, 1, 2
    // becomes 10, 11, 12.
    const auto base = static_cast<std::uint16_t>(positions.size());
    positions.insert(positions.end(), other.positions.begin(), other.positions.end());
    uvs.insert(uvs.end(), other.uvs.begin(), other.uvs.end());
    for (const auto& f : other.faces)
        faces.push_back({static_cast<std::uint16_t>(f[0] + base),
                         static_cast<std::uint16_t>(f[1] + base),
                         static_cast<std::uint16_t>(f[2] + base)});
    groups.insert(groups.end(), other.groups.begin(), other.groups.end());
}

TdsMeshDesc CMeshBuilder::ToTds(const std::string& name, const std::string& material) const
{
    TdsMeshDesc mesh;
    mesh.name = name;
    mesh.materialName = material;
    for (const Vec3f& p : positions)
        mesh.fileVertices.push_back(FileFromYUp(p.x, p.y, p.z));
    mesh.texCoords = uvs;
    mesh.faces = faces;
    mesh.smoothing = groups;
    return mesh;
}
