// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// Chunk ids of the 3DS subset the game's reader understands.
enum TdsChunkId : std::uint16_t
{
    TdsMain = 0x4D4D,
    TdsEditor = 0x3D3D,
    TdsObject = 0x4000,
    TdsTriangleMesh = 0x4100,
    TdsVertexList = 0x4110,
    TdsFaceList = 0x4120,
    TdsFaceMaterial = 0x4130,
    TdsTexCoords = 0x4140,
    TdsSmoothing = 0x4150,
    TdsMaterial = 0xAFFF,
    TdsMaterialName = 0xA000,
    TdsAmbient = 0xA010,
    TdsDiffuse = 0xA020,
    TdsSpecular = 0xA030,
    TdsColour24 = 0x0011,
    TdsTextureMap = 0xA200,
    TdsBumpMap = 0xA230,
    TdsMapFile = 0xA300,
};

// Low-level chunk writer: Begin opens a chunk (its length is patched by the
// matching End), the Put calls append little-endian data. Tests use it to
// build damaged or unusual files that the scene writer below never makes.
class CTdsChunkWriter
{
  public:
    void Begin(std::uint16_t id);
    void End();
    void PutU8(std::uint8_t value);
    void PutU16(std::uint16_t value);
    void PutU32(std::uint32_t value);
    void PutFloat(float value);
    void PutName(const std::string& name); // bytes and the terminating NUL
    // The finished bytes; every opened chunk must have been ended.
    const std::vector<std::uint8_t>& Bytes() const { return bytes; }

  private:
    std::vector<std::uint8_t> bytes;
    std::vector<std::size_t> openChunks;
};

using TdsColour = std::array<std::uint8_t, 3>;

struct TdsMaterialDesc
{
    std::string name;
    TdsColour ambient{0, 0, 0};
    TdsColour diffuse{0, 0, 0};
    TdsColour specular{0, 0, 0};
    std::string textureFile; // empty: no texture map chunk
    std::string bumpFile;    // empty: no bump map chunk
};

// One named object with one triangle mesh. Positions are in the file's own
// z-up axes (see FileFromYUp); texture coordinates are per vertex, with v
// growing from the first stored row of the image (the bottom of a TGA).
struct TdsMeshDesc
{
    std::string name;
    std::vector<std::array<float, 3>> fileVertices;
    std::vector<std::array<float, 2>> texCoords; // empty: no texture-coordinate chunk
    std::vector<std::array<std::uint16_t, 3>> faces;
    std::vector<std::uint32_t> smoothing; // empty: no smoothing chunk; else one mask per face
    std::string materialName;             // empty: no face-material chunk
};

struct TdsScene
{
    std::vector<TdsMaterialDesc> materials; // written before the objects that name them
    std::vector<TdsMeshDesc> meshes;
};

// The reader turns a file vertex (x, y, z) into (x, z, -y); this is the
// inverse, from the game's y-up axes to the file's.
std::array<float, 3> FileFromYUp(float x, float y, float z);

// The whole file: main chunk, editor chunk, the materials, then the objects.
// Each mesh must have fewer than 65536 vertices and faces.
std::vector<std::uint8_t> EncodeTds(const TdsScene& scene);
