// SPDX-License-Identifier: GPL-3.0-or-later
#include "assets/model.h"
#include "common/settings.h"
#include "gpu/extensions.h"
#include "gpu/shader_program.h"
#include "render/placed_model.h"
#include "support/gl_context.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

namespace
{
// One textured, normal-mapped quad facing +z across the view, and one
// untextured quad behind it; both materials with distinct colours.
void BuildQuads(CModel* model)
{
    model->textureCount = 2;
    model->textures = new GLuint[2]();
    glGenTextures(2, model->textures);
    // Read as a normal by 2c/255 - 1, the second texel is about (0, 0, 1), so it leaves the
    // surface normal almost unbent.
    const uint8_t texels[2][3] = {{200, 40, 40}, {128, 128, 255}};
    for (int i = 0; i < 2; ++i)
    {
        glBindTexture(GL_TEXTURE_2D, model->textures[i]);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, 1, 1, 0, GL_RGB, GL_UNSIGNED_BYTE, texels[i]);
    }
    for (int q = 0; q < 2; ++q)
    {
        CMaterial& material = model->materials.emplace_back();
        // Only green is set: 255 is the 1.0 that the test later reads back as the current colour,
        // beside a red of 0.
        material.diffuse[1] = 255;
        material.textureIndex = 0;
        CMesh& mesh = model->meshes.emplace_back();
        mesh.material = &material;
        // Both quads carry coordinates and tangents, so these flags alone make the second one
        // untextured.
        mesh.hasTexture = q == 0;
        mesh.hasNormalMap = q == 0;
        mesh.faceCount = 2;
        mesh.indices = new uint32_t[6]{0, 1, 2, 0, 2, 3};
        // Under identity matrices and the default depth range, z 0 and 0.5 become depths 0.5 and
        // 0.75.
        const float z = q == 0 ? 0.0f : 0.5f; // farther in clip space
        mesh.positions = {-1, -1, z, 1, -1, z, 1, 1, z, -1, 1, z};
        mesh.normals = {0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1};
        mesh.texCoords = {0, 0, 1, 0, 1, 1, 0, 1};
        mesh.tangents = {1, 0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0};
        mesh.bitangents = {0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1, 0};
    }
}

// Leaves `unit` active, because glIsEnabled answers for the active unit alone; read the active
// unit before calling this.
bool TextureOn(GLenum unit)
{
    glext::glActiveTextureARB(unit);
    return glIsEnabled(GL_TEXTURE_2D) != GL_FALSE;
}

class ModelDraw : public GLTest, public testing::WithParamInterface<int>
{
  protected:
    void SetUp() override
    {
        GLTest::SetUp();
        // A failed ASSERT in the base SetUp returns from that function only, so this one has to
        // stop by itself, with shaderProgram still null.
        if (HasFatalFailure())
        {
            return;
        }
        settings.LoadExtensions();
        ASSERT_TRUE(settings.glExtensions);
        shaderProgram = new CShaderProgram();
        // With both matrices identity the quads' corners at -1 and 1 are clip coordinates, so each
        // quad fills the viewport.
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glDisable(GL_LIGHTING);
        glDisable(GL_CULL_FACE);
        BuildQuads(&model);
    }
    void TearDown() override
    {
        // A null program means SetUp stopped before building anything, so only the base has work
        // to undo.
        if (shaderProgram == nullptr)
        {
            GLTest::TearDown();
            return;
        }
        model.Clear();
        shaderProgram->StopUsing();
        shaderProgram->DeleteProgram();
        delete shaderProgram;
        // The pointer is a global that outlives the fixture; null here keeps the check above true
        // for the next test.
        shaderProgram = nullptr;
        GLTest::TearDown();
    }
    CModel model;
};
} // namespace

// In every shading mode the model draws without a GL error and leaves the
// documented state: arrays off, texturing off on units 0 and 1, the active
// unit 1 only after a normal-mapped mesh in normal-map mode, and the colour
// of the last (untextured) mesh current.
TEST_P(ModelDraw, LeavesTheStateItPromises)
{
    const int mode = GetParam();
    ASSERT_TRUE(SelectShaderMode(static_cast<ShaderMode>(mode)));
    shaderProgram->Use();
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    model.Draw();
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    GLint active = 0;
    // Queried ahead of the TextureOn calls below, which switch the active unit themselves.
    glGetIntegerv(GL_ACTIVE_TEXTURE_ARB, &active);
    EXPECT_EQ(active, mode == 2 ? GL_TEXTURE1_ARB : GL_TEXTURE0_ARB);
    GLint clientActive = 0;
    glGetIntegerv(GL_CLIENT_ACTIVE_TEXTURE_ARB, &clientActive);
    EXPECT_EQ(clientActive, GL_TEXTURE0_ARB);
    EXPECT_FALSE(glIsEnabled(GL_VERTEX_ARRAY));
    EXPECT_FALSE(glIsEnabled(GL_NORMAL_ARRAY));
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_COORD_ARRAY));
    EXPECT_FALSE(TextureOn(GL_TEXTURE0_ARB));
    EXPECT_FALSE(TextureOn(GL_TEXTURE1_ARB));
    GLfloat colour[4] = {};
    glGetFloatv(GL_CURRENT_COLOR, colour);
    EXPECT_EQ(colour[1], 1.0f);
    EXPECT_EQ(colour[0], 0.0f);
    if (mode == 0)
    {
        // 200 and 40 are the first texel's red and green; the material of the quad behind has 0
        // and 255.
        const Rgb centre = ReadPixel(400, 300); // the textured quad in front
        EXPECT_EQ(centre.r, 200);
        EXPECT_EQ(centre.g, 40);
    }
}

// The suffix becomes part of the test's name, where googletest takes only letters, digits and
// underscores, as in mode_2.
INSTANTIATE_TEST_SUITE_P(Modes, ModelDraw, testing::Values(0, 1, 2),
                         [](const testing::TestParamInfo<int>& info)
                         { return "mode_" + std::to_string(info.param); });
