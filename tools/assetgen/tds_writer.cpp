// SPDX-License-Identifier: GPL-3.0-or-later
#include "tds_writer.h"

#include <cassert>
#include <cstring>

namespace
{
// Serialises a scene into nested binary chunks, each an id, a length and its contents. EncodeTds
// opens two outer chunks and writes the materials, then the meshes, through helpers that nest
// chunks of their own. CTdsChunkWriter appends to one byte buffer and keeps a stack of open
// chunks, so End closes the innermost. Every Begin needs its End, or a length stays zero and later
// Ends close the wrong chunks.
constexpr std::uint32_t kHeaderSize = 6;
constexpr std::uint16_t kFaceFlags = 0x0007; // all three edges visible

void WriteColour(CTdsChunkWriter& out, std::uint16_t slot, const TdsColour& colour)
{
    out.Begin(slot);
    out.Begin(TdsColour24);
    for (const std::uint8_t c : colour)
        out.PutU8(c);
    out.End();
    out.End();
}

void WriteMap(CTdsChunkWriter& out, std::uint16_t kind, const std::string& file)
{
    // An empty name writes no chunk at all, rather than a chunk with an empty name.
    if (file.empty())
        return;
    out.Begin(kind);
    out.Begin(TdsMapFile);
    out.PutName(file);
    out.End();
    out.End();
}

void WriteMaterial(CTdsChunkWriter& out, const TdsMaterialDesc& material)
{
    out.Begin(TdsMaterial);
    out.Begin(TdsMaterialName);
    out.PutName(material.name);
    out.End();
    WriteColour(out, TdsAmbient, material.ambient);
    WriteColour(out, TdsDiffuse, material.diffuse);
    WriteColour(out, TdsSpecular, material.specular);
    WriteMap(out, TdsTextureMap, material.textureFile);
    WriteMap(out, TdsBumpMap, material.bumpFile);
    out.End();
}

void WriteFaces(CTdsChunkWriter& out, const TdsMeshDesc& mesh)
{
    out.Begin(TdsFaceList);
    out.PutU16(static_cast<std::uint16_t>(mesh.faces.size()));
    for (const auto& face : mesh.faces)
    {
        for (const std::uint16_t corner : face)
            out.PutU16(corner);
        out.PutU16(kFaceFlags);
    }
    // The material and smoothing chunks are nested in the face list, after its records, so the
    // list's End has to come last.
    if (!mesh.materialName.empty())
    {
        out.Begin(TdsFaceMaterial);
        out.PutName(mesh.materialName);
        out.PutU16(static_cast<std::uint16_t>(mesh.faces.size()));
        // One material covers the whole mesh, so every face index from 0 up is listed.
        for (std::size_t f = 0; f < mesh.faces.size(); ++f)
            out.PutU16(static_cast<std::uint16_t>(f));
        out.End();
    }
    if (!mesh.smoothing.empty())
    {
        out.Begin(TdsSmoothing);
        // No count is written before the masks; their number shows only in the chunk's length.
        for (const std::uint32_t mask : mesh.smoothing)
            out.PutU32(mask);
        out.End();
    }
    out.End();
}

void WriteMesh(CTdsChunkWriter& out, const TdsMeshDesc& mesh)
{
    // Counts are stored in 16 bits; 65536 faces would be written as 0.
    assert(mesh.fileVertices.size() <= 0xFFFF && mesh.faces.size() <= 0xFFFF);
    out.Begin(TdsObject);
    out.PutName(mesh.name);
    out.Begin(TdsTriangleMesh);
    out.Begin(TdsVertexList);
    out.PutU16(static_cast<std::uint16_t>(mesh.fileVertices.size()));
    for (const auto& v : mesh.fileVertices)
        for (const float c : v)
            out.PutFloat(c);
    out.End();
    if (!mesh.texCoords.empty())
    {
        out.Begin(TdsTexCoords);
        out.PutU16(static_cast<std::uint16_t>(mesh.texCoords.size()));
        for (const auto& uv : mesh.texCoords)
        {
            out.PutFloat(uv[0]);
            out.PutFloat(uv[1]);
        }
        out.End();
    }
    WriteFaces(out, mesh);
    out.End();
    out.End();
}
} // namespace

void CTdsChunkWriter::Begin(std::uint16_t id)
{
    // An offset, not a pointer, because the buffer may move as it grows. The zero length written
    // below holds the place until End.
    openChunks.push_back(bytes.size());
    PutU16(id);
    PutU32(0);
}

void CTdsChunkWriter::End()
{
    assert(!openChunks.empty());
    const std::size_t start = openChunks.back();
    openChunks.pop_back();
    // The length counts the header too, so an empty chunk has length 6. It is patched in at start
    // + 2, just past the id.
    const auto length = static_cast<std::uint32_t>(bytes.size() - start);
    for (int i = 0; i < 4; ++i)
        bytes[start + 2 + i] = static_cast<std::uint8_t>((length >> (8 * i)) & 0xFF);
    static_assert(kHeaderSize == 6);
}

void CTdsChunkWriter::PutU8(std::uint8_t value)
{
    bytes.push_back(value);
}

void CTdsChunkWriter::PutU16(std::uint16_t value)
{
    // Low byte first whatever the host's byte order: 0x1234 becomes 34 12.
    bytes.push_back(static_cast<std::uint8_t>(value & 0xFF));
    bytes.push_back(static_cast<std::uint8_t>(value >> 8));
}

void CTdsChunkWriter::PutU32(std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes.push_back(static_cast<std::uint8_t>((value >> (8 * i)) & 0xFF));
}

void CTdsChunkWriter::PutFloat(float value)
{
    std::uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    PutU32(bits);
}

void CTdsChunkWriter::PutName(const std::string& name)
{
    bytes.insert(bytes.end(), name.begin(), name.end());
    bytes.push_back(0);
}

std::array<float, 3> FileFromYUp(float x, float y, float z)
{
    // Turns Y-up into Z-up: (0, 1, 0) becomes (0, 0, 1). This is a pure rotation, so triangle
    // winding is kept. WriteMesh does not apply it; fileVertices are written as they stand.
    return {x, -z, y};
}

std::vector<std::uint8_t> EncodeTds(const TdsScene& scene)
{
    CTdsChunkWriter out;
    out.Begin(TdsMain);
    out.Begin(TdsEditor);
    // Materials go first, so they precede the meshes that refer to them by name.
    for (const auto& material : scene.materials)
        WriteMaterial(out, material);
    for (const auto& mesh : scene.meshes)
        WriteMesh(out, mesh);
    out.End();
    out.End();
    return out.Bytes();
}
