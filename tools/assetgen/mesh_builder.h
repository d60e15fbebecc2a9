// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "common/vector.h"
#include "tds_writer.h"

#include <cstdint>
#include <string>
#include <vector>

// The game's own vector type (src/common/vector.h), under the name the
// generator's code uses.
using Vec3f = Vec3;

// The unit vector along `v`; a zero vector stays zero.
Vec3f Normalised(Vec3f v);

// Collects one mesh in the game's y-up axes and hands it to the 3DS writer.
// Triangles are stored counter-clockwise as seen from the side their
// `outward` direction points to, the front face the game draws.
class CMeshBuilder
{
  public:
    std::uint16_t AddVertex(Vec3f position, float u, float v);
    void AddTriangle(std::uint16_t a, std::uint16_t b, std::uint16_t c, std::uint32_t group,
                     Vec3f outward);
    void AddQuad(std::uint16_t a, std::uint16_t b, std::uint16_t c, std::uint16_t d,
                 std::uint32_t group, Vec3f outward);
    // Appends another builder's vertices and triangles.
    void Append(const CMeshBuilder& other);

    std::size_t VertexCount() const { return positions.size(); }
    std::size_t TriangleCount() const { return faces.size(); }
    TdsMeshDesc ToTds(const std::string& name, const std::string& material) const;

  private:
    std::vector<Vec3f> positions;
    std::vector<std::array<float, 2>> uvs;
    std::vector<std::array<std::uint16_t, 3>> faces;
    std::vector<std::uint32_t> groups;
};
