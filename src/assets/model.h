// SPDX-License-Identifier: GPL-3.0-or-later
// CModel, CMesh, CMaterial: one 3D object as read from a 3DS file, with
// draw-ready vertex arrays (per-vertex normal, tangent and bitangent) and the
// GL textures of its materials.
//
// Ownership: a model that is not `shared` owns its `textures` table and the GL
// textures in it, and each mesh's pointer-held arrays (rawFaces, rawVertices,
// rawTexCoords, indices, smoothingGroups, vertexFaces); only Clear releases
// them. Copying a CMesh shares those pointers and copies the five draw arrays;
// destroying a CMesh releases only its draw arrays. A `shared` model (ShareFrom)
// holds copies of another model's records and releases nothing but its own
// draw-array copies; it is valid only while that model stays loaded.
#pragma once

#include "common/error.h"

#include <GL/gl.h>

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <list>
#include <string>
#include <vector>

constexpr size_t ModelNameSize = 64; // 63 characters and the terminating NUL

struct CMaterial
{
    char name[ModelNameSize] = {};
    char textureFile[ModelNameSize] = {};
    char normalMapFile[ModelNameSize] = {};
    // Reader state: the map name or colour that the next map-name or 24-bit
    // colour chunk fills; null otherwise.
    char* pendingMapName = nullptr;
    uint8_t diffuse[3] = {};
    uint8_t ambient[3] = {};
    uint8_t specular[3] = {};
    uint8_t* pendingColour = nullptr;
    // Slot of the texture map in the model's `textures`; the normal map is at
    // textureIndex + 1.
    uint32_t textureIndex = 0;
};

struct CMesh
{
    char name[ModelNameSize] = {};
    uint16_t vertexCount = 0;
    uint16_t faceCount = 0;
    uint16_t texCoordCount = 0;
    // File data, released by BuildVertexArrays: three vertex numbers per
    // triangle (each below vertexCount), x y z per vertex (y-up), u v per vertex.
    uint16_t* rawFaces = nullptr;
    float* rawVertices = nullptr;
    float* rawTexCoords = nullptr;
    // Three output-vertex numbers per triangle into the draw arrays.
    uint32_t* indices = nullptr;
    // Smoothing-group mask per triangle (faceCount entries).
    uint32_t* smoothingGroups = nullptr;
    // Draw arrays, one entry (3 or 2 floats) per output vertex.
    std::vector<float> positions;
    std::vector<float> texCoords;
    std::vector<float> normals;
    std::vector<float> tangents;
    std::vector<float> bitangents;
    // vertexCount lists: the triangles using each file vertex, one entry per
    // corner, in file order.
    std::vector<uint16_t>* vertexFaces = nullptr;
    CMaterial* material = nullptr;
    bool hasTexture = false;
    bool hasNormalMap = false;
};

struct ChunkHeader
{
    uint16_t id = 0;
    uint32_t length = 0;
};

class CByteReader;

class CModel
{
  public:
    std::ifstream stream;
    // Elements never move: meshes point at materials.
    std::list<CMesh> meshes;
    std::list<CMaterial> materials;
    CMesh* currentMesh = nullptr;
    CMaterial* currentMaterial = nullptr;
    uint32_t textureCount = 0;
    GLuint* textures = nullptr;
    bool shared = false;
    std::string directory;

    CModel() = default;
    ~CModel();
    CModel(const CModel&) = delete;
    CModel& operator=(const CModel&) = delete;
    // Moving hands everything over, textures included, and leaves `other`
    // empty; mesh and material records keep their addresses, so pointers
    // into them (a sharing model's, the reader state) stay valid.
    CModel(CModel&& other) noexcept;
    CModel& operator=(CModel&& other) noexcept;

    // Loads a ".3ds" or ".3DS" file (case-sensitive) into an empty model:
    // LoadGeometry, then LoadTextures. Logs "Loading model: " path and, after
    // success, "done". Throws CERROR (151, 152, 153 or an image loader's code;
    // 152 also when memory runs short); what was read before a failure stays
    // until Clear.
    void Load(const std::string& path);
    // Load's first half: logs "Loading model: " path, checks the extension,
    // then Load3DS and BuildVertexArrays. No GL calls.
    void LoadGeometry(const std::string& path);
    // Reads the whole file (at most MaxAssetBytes) and walks it with Read3DS.
    void Load3DS(const std::string& path);
    // The 3DS walk over bytes already in memory (`path` only names the source
    // in errors). Damaged data (a main chunk longer than the file, chunk
    // lengths below 6 or past the end, counts past the chunk, face vertex
    // numbers not below vertexCount, names cut off, no mesh with faces)
    // throws CERROR 152.
    void Read3DS(const uint8_t* data, size_t size, const std::string& path);
    // Reads one chunk header at the reader's position and handles or skips
    // that chunk.
    void ReadChunk(ChunkHeader& header, CByteReader& reader, const std::string& path);
    // Fills `indices` and the draw arrays of every mesh and releases the raw
    // arrays. Every index names a real output vertex and no non-finite number
    // reaches the draw arrays, whatever the triangles' shape.
    void BuildVertexArrays();
    // Creates the GL textures of the materials' maps (needs a current GL
    // context when any material names a map): PrepareTextures, then LoadMap
    // for each map in turn.
    void LoadTextures();
    // One map a material names: the file and the slot of `textures` it fills.
    struct MapLoad
    {
        uint32_t slot = 0;
        std::string path;
    };
    // Gives every material its slot, sizes `textures` and makes its GL names
    // (none when no material names a map), and lists the maps to load, in
    // material order, the texture map before the normal map. The maps may
    // then be loaded one at a time, spread over frames; the model is whole
    // only once each is.
    std::vector<MapLoad> PrepareTextures();
    // Loads one listed map into its slot with the settings' filters; throws
    // the image loader's CERROR.
    void LoadMap(const MapLoad& map);
    // Releases what the model owns and empties it; does nothing on a shared model.
    void Clear();
    // Shows `other`'s data without loading it (the dice of a side share one model).
    void ShareFrom(const CModel& other);

    // The largest distance of any vertex from the model's origin along any
    // axis: the cube of that half size holds the model in any orientation
    // about its origin. 0 for a model without vertices.
    float Extent() const;

    // Draws every mesh in list order with the current model-view matrix
    // (render/model_draw.cpp).
    void Draw();
    // Draws one of its meshes as Draw does.
    void DrawMesh(const CMesh& mesh);
    // Draws some faces of one of its meshes as DrawMesh does: `faceCount`
    // triangles, three entries each of `indices`, into the mesh's draw
    // arrays. No face, with the mesh's state still set, when faceCount is 0.
    void DrawMeshFaces(const CMesh& mesh, const uint32_t* indices, size_t faceCount);
};
