#pragma once

#include "tds_writer.h"

#include <cstdint>
#include <string>
#include <vector>

struct Vec3f
{
    float x = 0, y = 0, z = 0;
};

inline Vec3f operator+(Vec3f a, Vec3f b)
{
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
inline Vec3f operator-(Vec3f a, Vec3f b)
{
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
inline Vec3f operator*(Vec3f a, float k)
{
    return {a.x * k, a.y * k, a.z * k};
}
inline float Dot(Vec3f a, Vec3f b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
inline Vec3f Cross(Vec3f a, Vec3f b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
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
