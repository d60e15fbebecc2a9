// SPDX-License-Identifier: GPL-3.0-or-later
// The 3DS walk. The file is read whole into memory and walked as one flat
// sequence of chunk headers: a container chunk is entered by reading only its
// header, a leaf chunk that the reader uses is read and then left at its end,
// and any other chunk is skipped by its length. Chunks act on the model's
// current mesh and current material, the last ones created.
//
// Every chunk must lie inside the file with a length of at least its header;
// every count must fit inside its chunk; every face vertex number must be
// below the mesh's vertexCount; the main chunk must lie inside the file and
// the model must hold at least one mesh with faces. Anything else is a
// damaged file: CERROR 152.
#include "assets/asset_error.h"
#include "assets/byte_reader.h"
#include "assets/model.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

static_assert(std::endian::native == std::endian::little,
              "vertex and texture-coordinate lists are copied as little-endian floats");

namespace
{
namespace Chunk
{
constexpr uint16_t Main = 0x4D4D;
constexpr uint16_t Editor = 0x3D3D;
constexpr uint16_t NamedObject = 0x4000;
constexpr uint16_t TriangleMesh = 0x4100;
constexpr uint16_t VertexList = 0x4110;
constexpr uint16_t FaceList = 0x4120;
constexpr uint16_t FaceMaterial = 0x4130;
constexpr uint16_t TexCoords = 0x4140;
constexpr uint16_t SmoothingList = 0x4150;
constexpr uint16_t Material = 0xAFFF;
constexpr uint16_t MaterialName = 0xA000;
constexpr uint16_t Ambient = 0xA010;
constexpr uint16_t Diffuse = 0xA020;
constexpr uint16_t Specular = 0xA030;
constexpr uint16_t Colour24 = 0x0011;
constexpr uint16_t TextureMap = 0xA200;
constexpr uint16_t BumpMap = 0xA230;
constexpr uint16_t MapFileName = 0xA300;
} // namespace Chunk

constexpr size_t ChunkHeaderSize = 6;
constexpr size_t FaceRecordSize = 8; // three vertex numbers and a flags word

[[noreturn]] void Damaged(const std::string& path)
{
    ThrowAssetError(ErrorCode::ModelFormat, AssetText::ModelFormat, path);
}

// Reads a NUL-terminated name into `out` (ModelNameSize bytes), keeping its first ModelNameSize - 1
// characters. A name without its NUL before the end of `body` is damage.
bool ReadName(CByteReader& body, char* out)
{
    const uint8_t* start = body.Here();
    const void* nul = std::memchr(start, 0, body.Remaining());
    if (nul == nullptr)
    {
        body.Fail();
        return false;
    }
    const size_t length = static_cast<const uint8_t*>(nul) - start;
    const size_t kept = std::min(length, ModelNameSize - 1);
    std::memcpy(out, start, kept);
    out[kept] = '\0';
    return body.Skip(length + 1);
}

bool AllFinite(const float* values, size_t count)
{
    for (size_t i = 0; i < count; ++i)
    {
        if (!std::isfinite(values[i]))
        {
            return false;
        }
    }
    return true;
}

// Reads `count` groups of `width` floats; null when the body cannot hold them
// or a value is not finite.
float* ReadFloats(CByteReader& body, size_t count, size_t width)
{
    const size_t floats = count * width;
    if (!body.Has(floats * sizeof(float)))
    {
        return nullptr;
    }
    float* values = new float[floats];
    body.Bytes(values, floats * sizeof(float));
    if (!AllFinite(values, floats))
    {
        delete[] values;
        return nullptr;
    }
    return values;
}

void ReleaseFaces(CMesh& mesh)
{
    delete[] mesh.rawFaces;
    delete[] mesh.vertexFaces;
    delete[] mesh.smoothingGroups;
    mesh.rawFaces = nullptr;
    mesh.vertexFaces = nullptr;
    mesh.smoothingGroups = nullptr;
    mesh.faceCount = 0;
}

bool ReadVertexList(CMesh& mesh, CByteReader& body)
{
    // A vertex list after the faces could leave vertex numbers out of range.
    if (mesh.rawFaces != nullptr)
    {
        return false;
    }
    const uint16_t count = body.U16();
    float* vertices = ReadFloats(body, count, 3);
    if (vertices == nullptr)
    {
        return false;
    }
    for (size_t v = 0; v < count; ++v)
    {
        float* p = vertices + 3 * v;
        const float fileY = p[1];
        p[1] = p[2];
        p[2] = -fileY;
    }
    delete[] mesh.rawVertices;
    mesh.rawVertices = vertices;
    mesh.vertexCount = count;
    return true;
}

void BuildVertexFaces(CMesh& mesh)
{
    const size_t corners = 3u * mesh.faceCount;
    std::vector<uint16_t> uses(mesh.vertexCount, 0);
    for (size_t i = 0; i < corners; ++i)
    {
        ++uses[mesh.rawFaces[i]];
    }
    mesh.vertexFaces = new std::vector<uint16_t>[mesh.vertexCount];
    for (size_t v = 0; v < mesh.vertexCount; ++v)
    {
        mesh.vertexFaces[v].reserve(uses[v]);
    }
    for (size_t i = 0; i < corners; ++i)
    {
        mesh.vertexFaces[mesh.rawFaces[i]].push_back(static_cast<uint16_t>(i / 3));
    }
}

bool ReadFaceList(CMesh& mesh, CByteReader& body)
{
    const uint16_t count = body.U16();
    if (!body.Has(count * FaceRecordSize))
    {
        return false;
    }
    ReleaseFaces(mesh);
    uint16_t* faces = new uint16_t[3u * count];
    for (size_t f = 0; f < count; ++f)
    {
        faces[3 * f] = body.U16();
        faces[3 * f + 1] = body.U16();
        faces[3 * f + 2] = body.U16();
        body.U16(); // flags
        if (faces[3 * f] >= mesh.vertexCount || faces[3 * f + 1] >= mesh.vertexCount ||
            faces[3 * f + 2] >= mesh.vertexCount)
        {
            delete[] faces;
            return false;
        }
    }
    mesh.rawFaces = faces;
    mesh.faceCount = count;
    BuildVertexFaces(mesh);
    return true;
}

bool ReadFaceMaterial(CMesh& mesh, std::list<CMaterial>& materials, CByteReader& body)
{
    char name[ModelNameSize] = {};
    if (!ReadName(body, name))
    {
        return false;
    }
    for (CMaterial& material : materials)
    {
        if (std::strcmp(material.name, name) == 0)
        {
            mesh.material = &material;
            mesh.hasTexture = material.textureFile[0] != '\0';
            mesh.hasNormalMap = material.normalMapFile[0] != '\0';
            break;
        }
    }
    const uint16_t faceNumbers = body.U16();
    return body.Skip(faceNumbers * sizeof(uint16_t));
}

bool ReadTexCoords(CMesh& mesh, CByteReader& body)
{
    const uint16_t count = body.U16();
    float* coords = ReadFloats(body, count, 2);
    if (coords == nullptr)
    {
        return false;
    }
    delete[] mesh.rawTexCoords;
    mesh.rawTexCoords = coords;
    mesh.texCoordCount = count;
    return true;
}

// The list holds one mask per face of the face list before it; without one
// it belongs to nothing and is skipped.
bool ReadSmoothingList(CMesh& mesh, CByteReader& body)
{
    if (mesh.rawFaces == nullptr || !body.Has(mesh.faceCount * sizeof(uint32_t)))
    {
        return mesh.rawFaces == nullptr;
    }
    uint32_t* masks = new uint32_t[mesh.faceCount];
    body.Bytes(masks, mesh.faceCount * sizeof(uint32_t));
    delete[] mesh.smoothingGroups;
    mesh.smoothingGroups = masks;
    return true;
}

bool IsMeshChunk(uint16_t id)
{
    return id == Chunk::VertexList || id == Chunk::FaceList || id == Chunk::FaceMaterial ||
           id == Chunk::TexCoords || id == Chunk::SmoothingList;
}

bool IsMaterialChunk(uint16_t id)
{
    return id == Chunk::Ambient || id == Chunk::Diffuse || id == Chunk::Specular ||
           id == Chunk::Colour24 || id == Chunk::TextureMap || id == Chunk::BumpMap ||
           id == Chunk::MapFileName;
}

// Chunks that belong to no mesh or material, and colour or map-name chunks
// that nothing waits for, are skipped whole.
bool IsOrphan(uint16_t id, const CMesh* mesh, const CMaterial* material)
{
    if (IsMeshChunk(id))
    {
        return mesh == nullptr;
    }
    if (!IsMaterialChunk(id))
    {
        return false;
    }
    return material == nullptr || (id == Chunk::Colour24 && material->pendingColour == nullptr) ||
           (id == Chunk::MapFileName && material->pendingMapName == nullptr);
}

bool ReadMeshChunk(uint16_t id, CMesh& mesh, std::list<CMaterial>& materials, CByteReader& body)
{
    switch (id)
    {
    case Chunk::VertexList:
        return ReadVertexList(mesh, body);
    case Chunk::FaceList:
        return ReadFaceList(mesh, body);
    case Chunk::FaceMaterial:
        return ReadFaceMaterial(mesh, materials, body);
    case Chunk::TexCoords:
        return ReadTexCoords(mesh, body);
    default:
        return ReadSmoothingList(mesh, body);
    }
}

// Colour and map chunks open a pending field that their next 24-bit colour or
// map-name sub-chunk fills; `textureCount` counts the map names read.
bool ReadMaterialChunk(uint16_t id, CMaterial& material, uint32_t& textureCount, CByteReader& body)
{
    switch (id)
    {
    case Chunk::Ambient:
        material.pendingColour = material.ambient;
        return true;
    case Chunk::Diffuse:
        material.pendingColour = material.diffuse;
        return true;
    case Chunk::Specular:
        material.pendingColour = material.specular;
        return true;
    case Chunk::Colour24:
    {
        const bool ok = body.Bytes(material.pendingColour, 3);
        material.pendingColour = nullptr;
        return ok;
    }
    case Chunk::TextureMap:
        material.pendingMapName = material.textureFile;
        return true;
    case Chunk::BumpMap:
        material.pendingMapName = material.normalMapFile;
        return true;
    default:
    {
        const bool ok = ReadName(body, material.pendingMapName);
        ++textureCount;
        material.pendingMapName = nullptr;
        return ok;
    }
    }
}

// Chunks whose sub-chunks follow their header or their data: the walk goes
// on inside them rather than at their end.
bool IsEntered(uint16_t id)
{
    return id == Chunk::Editor || id == Chunk::TriangleMesh || id == Chunk::Material ||
           id == Chunk::NamedObject || id == Chunk::FaceList || id == Chunk::Ambient ||
           id == Chunk::Diffuse || id == Chunk::Specular || id == Chunk::TextureMap ||
           id == Chunk::BumpMap;
}
} // namespace

void CModel::Load3DS(const std::string& path)
{
    std::vector<uint8_t> bytes;
    switch (ReadWholeFile(stream, path, bytes))
    {
    case FileRead::Done:
        break;
    case FileRead::CannotOpen:
        ThrowAssetError(ErrorCode::ModelOpen, AssetText::CouldNotOpen, path);
    case FileRead::TooLarge:
        ThrowAssetError(ErrorCode::ModelFormat, AssetText::FileTooLarge, path);
    }
    Read3DS(bytes.data(), bytes.size(), path);
}

void CModel::Read3DS(const uint8_t* data, size_t size, const std::string& path)
{
    CByteReader file(data, size);
    ChunkHeader header;
    header.id = file.U16();
    header.length = file.U32();
    if (file.Failed() || header.id != Chunk::Main)
    {
        Damaged(path);
    }
    // The main chunk must lie inside the file, so a file cut short is
    // refused rather than read as an empty model. The walk goes on to the
    // end of the file.
    if (header.length < ChunkHeaderSize || header.length > size)
    {
        Damaged(path);
    }
    while (!file.AtEnd())
    {
        ReadChunk(header, file, path);
    }
    // Something must be left to draw.
    if (std::none_of(meshes.begin(), meshes.end(),
                     [](const CMesh& mesh) { return mesh.faceCount > 0; }))
    {
        Damaged(path);
    }
}

void CModel::ReadChunk(ChunkHeader& header, CByteReader& reader, const std::string& path)
{
    const size_t start = reader.Position();
    header.id = reader.U16();
    header.length = reader.U32();
    if (reader.Failed() || header.length < ChunkHeaderSize ||
        header.length > size_t{reader.Size() - start})
    {
        Damaged(path);
    }
    const size_t end = start + header.length;
    const uint16_t id = header.id;
    if (IsOrphan(id, currentMesh, currentMaterial))
    {
        reader.Seek(end);
        return;
    }

    // The chunk's data, bounded by its length.
    CByteReader body(reader.Here(), end - reader.Position());
    bool ok = true;
    if (id == Chunk::NamedObject)
    {
        currentMesh = &meshes.emplace_back();
        ok = ReadName(body, currentMesh->name);
    }
    else if (id == Chunk::MaterialName)
    {
        currentMaterial = &materials.emplace_back();
        ok = ReadName(body, currentMaterial->name);
    }
    else if (IsMeshChunk(id))
    {
        ok = ReadMeshChunk(id, *currentMesh, materials, body);
    }
    else if (IsMaterialChunk(id))
    {
        ok = ReadMaterialChunk(id, *currentMaterial, textureCount, body);
    }
    if (!ok)
    {
        Damaged(path);
    }
    reader.Seek(IsEntered(id) ? reader.Position() + body.Position() : end);
}
