// SPDX-License-Identifier: GPL-3.0-or-later
#include "assets/model.h"

#include "assets/asset_error.h"
#include "assets/texture.h"
#include "common/log.h"
#include "common/settings.h"

#include <algorithm>
#include <cmath>
#include <utility>

// For a shared model Clear returns at once, and the list members then free just the copied
// records.
CModel::~CModel()
{
    Clear();
}

// The members already hold their empty defaults here, so the assignment has nothing of its own to
// release.
CModel::CModel(CModel&& other) noexcept
{
    *this = std::move(other);
}

CModel& CModel::operator=(CModel&& other) noexcept
{
    if (&other == this)
    {
        return *this;
    }
    // Clear does nothing while shared is set, so the copied records must be dropped here;
    // otherwise the splices below would append to them.
    if (shared)
    {
        // The records are copies whose arrays belong to another model.
        meshes.clear();
        materials.clear();
        textures = nullptr;
    }
    Clear();
    stream = std::move(other.stream);
    // Splicing relinks the list nodes without copying, so each mesh's material pointer still leads
    // to the same record.
    meshes.splice(meshes.end(), other.meshes);
    materials.splice(materials.end(), other.materials);
    // Nulling the source's pointers and count leaves its destructor nothing to release, so the
    // textures are not deleted twice.
    currentMesh = std::exchange(other.currentMesh, nullptr);
    currentMaterial = std::exchange(other.currentMaterial, nullptr);
    textureCount = std::exchange(other.textureCount, 0);
    textures = std::exchange(other.textures, nullptr);
    shared = std::exchange(other.shared, false);
    directory = std::move(other.directory);
    // A moved-from string has an unspecified value, so it is emptied explicitly.
    other.directory.clear();
    return *this;
}

void CModel::Load(const std::string& path)
{
    LoadGeometry(path);
    LoadTextures();
    LogLine("done");
}

void CModel::LoadGeometry(const std::string& path)
{
    const size_t slash = path.rfind('/');
    if (slash != std::string::npos)
    {
        // The slash is kept so that a map's file name can be appended directly: "data/d6.3ds"
        // gives "data/".
        directory = path.substr(0, slash + 1);
    }
    const std::string extension = PathExtension(path);
    LogLine("Loading model: " + path);
    if (extension != ".3ds" && extension != ".3DS")
    {
        ThrowAssetError(ErrorCode::UnsupportedExtension, AssetText::UnsupportedExtension, path);
    }
    ThrowIfOutOfMemory(ErrorCode::ModelFormat, path,
                       [&]
                       {
                           Load3DS(path);
                           BuildVertexArrays();
                       });
}

void CModel::LoadTextures()
{
    for (const MapLoad& map : PrepareTextures())
    {
        LoadMap(map);
    }
}

// The slot walk: one slot per material, one more for its normal map. The table
// is sized by that walk, so no slot falls outside it whichever maps the
// materials name, and every material's normal map is at textureIndex + 1.
std::vector<CModel::MapLoad> CModel::PrepareTextures()
{
    // For three materials of which only the second has a normal map, the count is 1 + 2 + 1 = 4.
    // The texture indices become 0, 1 and 3, and slot 2 holds the normal map. A material without a
    // texture map still takes its slot.
    uint32_t slots = 0;
    bool anyMap = false;
    for (const CMaterial& material : materials)
    {
        slots += material.normalMapFile[0] != '\0' ? 2 : 1;
        anyMap = anyMap || material.textureFile[0] != '\0' || material.normalMapFile[0] != '\0';
    }
    std::vector<MapLoad> maps;
    // Returning before glGenTextures keeps a model without maps free of GL calls.
    if (!anyMap)
    {
        textureCount = 0;
        return maps;
    }
    textureCount = slots;
    textures = new GLuint[textureCount]();
    glGenTextures(static_cast<GLsizei>(textureCount), textures);

    uint32_t slot = 0;
    for (CMaterial& material : materials)
    {
        material.textureIndex = slot;
        if (material.textureFile[0] != '\0')
        {
            maps.push_back({slot, directory + material.textureFile});
        }
        if (material.normalMapFile[0] != '\0')
        {
            // The normal map takes the slot after the material's own, even when there is no
            // texture map; the increment below then moves on to the next material.
            ++slot;
            maps.push_back({slot, directory + material.normalMapFile});
        }
        ++slot;
    }
    return maps;
}

void CModel::LoadMap(const MapLoad& map)
{
    LoadTexture(textures[map.slot], map.path, static_cast<GLint>(settings.display.minFilter),
                static_cast<GLint>(settings.display.magFilter));
}

void CModel::Clear()
{
    if (shared)
    {
        return;
    }
    for (CMesh& mesh : meshes)
    {
        // A CMesh does not free these arrays itself, so they must go before the list is cleared.
        // Arrays that are already null pass harmlessly through delete[].
        delete[] mesh.rawFaces;
        delete[] mesh.rawVertices;
        delete[] mesh.rawTexCoords;
        delete[] mesh.indices;
        delete[] mesh.smoothingGroups;
        delete[] mesh.vertexFaces;
        mesh.rawFaces = nullptr;
        mesh.rawVertices = nullptr;
        mesh.rawTexCoords = nullptr;
        mesh.indices = nullptr;
        mesh.smoothingGroups = nullptr;
        mesh.vertexFaces = nullptr;
    }
    if (textures != nullptr)
    {
        // This needs the GL context that made the textures, and must run while textureCount still
        // holds the table's length.
        glDeleteTextures(static_cast<GLsizei>(textureCount), textures);
        delete[] textures;
        textures = nullptr;
    }
    textureCount = 0;
    meshes.clear();
    materials.clear();
    currentMesh = nullptr;
    currentMaterial = nullptr;
    shared = false;
    directory.clear();
}

void CModel::ShareFrom(const CModel& other)
{
    // Whatever this model owns is released before its pointers are overwritten, since nothing else
    // refers to it.
    Clear();
    currentMesh = other.currentMesh;
    currentMaterial = other.currentMaterial;
    textureCount = other.textureCount;
    textures = other.textures;
    if (&other != this)
    {
        // The copied meshes' material pointers still lead into the other model's list, not into
        // the copies made on the next line.
        meshes = other.meshes;
        materials = other.materials;
    }
    // Set only after Clear has run, because Clear skips a shared model.
    shared = true;
}

float CModel::Extent() const
{
    float extent = 0.0f;
    for (const CMesh& mesh : meshes)
    {
        // Coordinates are compared singly, whichever axis they belong to: a vertex at (1, -3, 2)
        // gives 3.
        for (const float v : mesh.positions)
        {
            extent = std::max(extent, std::fabs(v));
        }
    }
    return extent;
}
