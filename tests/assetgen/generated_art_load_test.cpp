// SPDX-License-Identifier: GPL-3.0-or-later
// Every generated file loads through the game's own loaders: the pictures
// through CImage::Load, the models through CModel::Load with their textures
// uploaded to the real GL, and the draw arrays hold only finite unit vectors.
#include "assetgen/art_files.h"

#include "assets/image.h"
#include "assets/model.h"
#include "support/gl_context.h"

#include <cmath>
#include <map>

using namespace artfiles;

TEST(GeneratedArtLoads, EveryPictureLoadsThroughCImage)
{
    for (const ExpectedImage& expected : kGeneratedImages)
    {
        SCOPED_TRACE(expected.path);
        CImage image;
        ASSERT_NO_THROW(image.Load(expected.path));
        EXPECT_EQ(image.width, expected.width);
        EXPECT_EQ(image.height, expected.height);
        EXPECT_EQ(image.bytesPerPixel, expected.bytesPerPixel);
        EXPECT_EQ(image.format, expected.bytesPerPixel == 4 ? 0x80E1u : 0x80E0u);
        image.ReleasePixels();
    }
}

class GeneratedModelLoads : public GLTest
{
};

namespace
{
bool UnitVectors(const std::vector<float>& v)
{
    for (std::size_t i = 0; i + 2 < v.size(); i += 3)
    {
        const float len = std::sqrt(v[i] * v[i] + v[i + 1] * v[i + 1] + v[i + 2] * v[i + 2]);
        if (!std::isfinite(len) || std::fabs(len - 1.0f) > 1e-3f)
            return false;
    }
    return true;
}
} // namespace

TEST_F(GeneratedModelLoads, EveryModelLoadsWithItsTextures)
{
    for (const char* path : kGeneratedModels)
    {
        SCOPED_TRACE(path);
        CModel model;
        ASSERT_NO_THROW(model.Load(path));
        ASSERT_FALSE(model.meshes.empty());
        // A texture map for every material, and a normal map for each that
        // names one; a mesh has a normal map when its material does.
        const Model file = ReadModel(path);
        std::map<std::string, bool> bumpOf;
        uint32_t textures = 0;
        for (const Material& material : file.materials)
        {
            bumpOf[material.name] = !material.bump.empty();
            textures += material.bump.empty() ? 1u : 2u;
        }
        EXPECT_EQ(model.textureCount, textures);
        ASSERT_EQ(model.meshes.size(), file.meshes.size());
        auto fileMesh = file.meshes.begin();
        for (const CMesh& mesh : model.meshes)
        {
            EXPECT_TRUE(mesh.hasTexture);
            EXPECT_EQ(mesh.hasNormalMap, bumpOf[(fileMesh++)->material]);
            EXPECT_TRUE(UnitVectors(mesh.normals));
            EXPECT_TRUE(UnitVectors(mesh.tangents));
            EXPECT_TRUE(UnitVectors(mesh.bitangents));
            for (const float p : mesh.positions)
                ASSERT_TRUE(std::isfinite(p));
        }
        for (uint32_t i = 0; i < model.textureCount; ++i)
            EXPECT_TRUE(glIsTexture(model.textures[i]));
        model.Clear();
    }
}

// The die's faces are split from the rounded edges by smoothing groups: every
// flat face's middle keeps the face's own normal, so the pips' normal map is
// read in an unbent frame.
TEST_F(GeneratedModelLoads, DieFacesKeepFlatNormals)
{
    CModel die;
    die.Load("Assets/reddie.3ds");
    const CMesh& mesh = die.meshes.front();
    int flatCorners = 0;
    for (std::size_t v = 0; v < mesh.positions.size() / 3; ++v)
    {
        const float* p = &mesh.positions[3 * v];
        const float* n = &mesh.normals[3 * v];
        for (int k = 0; k < 3; ++k)
        {
            const bool onFlatPart = std::fabs(std::fabs(p[k]) - 2.75f) < 1e-4f &&
                                    std::fabs(p[(k + 1) % 3]) < 2.3f &&
                                    std::fabs(p[(k + 2) % 3]) < 2.3f;
            if (onFlatPart && std::fabs(std::fabs(n[k]) - 1.0f) < 1e-5f)
                ++flatCorners;
        }
    }
    EXPECT_EQ(flatCorners, 6 * 4) << "four flat corners on each of the six faces";
    die.Clear();
}
