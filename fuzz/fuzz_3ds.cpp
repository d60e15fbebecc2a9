// SPDX-License-Identifier: GPL-3.0-or-later
// Any bytes given to the 3DS walk (what CModel::Load3DS hands the whole file
// to) either load or raise CERROR. A model read without an error holds at
// least one mesh with faces; its draw arrays must hold only numbers and their
// indices must all name output vertices; anything else aborts.
#include "assets/model.h"

#include <cmath>
#include <cstdlib>

namespace
{
void CheckMesh(const CMesh& mesh)
{
    const size_t outputs = mesh.positions.size() / 3;
    for (size_t i = 0; i < 3u * mesh.faceCount; ++i)
    {
        if (mesh.indices[i] >= outputs)
        {
            std::abort();
        }
    }
    for (const std::vector<float>* array :
         {&mesh.positions, &mesh.texCoords, &mesh.normals, &mesh.tangents, &mesh.bitangents})
    {
        for (const float v : *array)
        {
            if (!std::isfinite(v))
            {
                std::abort();
            }
        }
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CModel model;
    try
    {
        model.Read3DS(data, size, "fuzz.3ds");
    }
    catch (const CERROR&)
    {
        return 0;
    }
    bool anyFaces = false;
    for (const CMesh& mesh : model.meshes)
    {
        anyFaces = anyFaces || mesh.faceCount > 0;
    }
    if (!anyFaces)
    {
        std::abort();
    }
    model.BuildVertexArrays();
    for (const CMesh& mesh : model.meshes)
    {
        CheckMesh(mesh);
    }
    return 0;
}
