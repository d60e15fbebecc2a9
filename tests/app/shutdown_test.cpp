// SPDX-License-Identifier: GPL-3.0-or-later
// Quitting in the middle of a game: shutdown releases the running game's
// models, its HUD and its environment box, with everything start-up made,
// while the window's GL context still lives. What is left for static
// destructors after the context is gone then owns no GL object, so no GL call
// comes after the context.
#include "app/match_start.h"
#include "app/program_state.h"
#include "common/log.h"
#include "common/match_state.h"
#include "render/environment_box.h"
#include "render/placed_model.h"
#include "render/shadow_map.h"
#include "support/gl_context.h"
#include "ui/bitmap_font.h"
#include "ui/console.h"
#include "ui/hud.h"
#include "ui/menu.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

namespace
{
class ShutdownMidGame : public GLTest
{
  protected:
    void SetUp() override
    {
        GLTest::SetUp();
        if (!std::filesystem::exists(BoardModelFile))
        {
            GTEST_SKIP() << "the generated art is not beside the program";
        }
        messageLog = new CLog();
        BuildProgramObjects();
        CreateShadowMapTexture();
        StartGame();
    }
};

void AddModelTextures(const CModel& model, std::vector<GLuint>* names)
{
    if (!model.shared && model.textures != nullptr)
    {
        names->insert(names->end(), model.textures, model.textures + model.textureCount);
    }
}

// Every texture name the running game and start-up's objects hold.
std::vector<GLuint> LiveTextures()
{
    std::vector<GLuint> names(environmentBox->faceTextures,
                              environmentBox->faceTextures + EnvironmentFaces);
    names.insert(names.end(), hud->textures, hud->textures + CHud::TextureCount);
    for (const CPlacedModel* placed : {&boardModel, &boardTopModel, &selectorModel})
    {
        AddModelTextures(placed->model, &names);
    }
    for (int side = RedSide; side <= GreenSide; ++side)
    {
        AddModelTextures(dieModels[side], &names);
        AddModelTextures(keyModels[side], &names);
    }
    names.push_back(shadowMapTexture);
    return names;
}

bool ModelHoldsNothing(const CModel& model)
{
    return model.textures == nullptr && model.textureCount == 0 && model.meshes.empty();
}
} // namespace

TEST_F(ShutdownMidGame, ReleasesEveryGLObjectOfTheRunningGameWhileTheContextLives)
{
    ASSERT_EQ(screen.mode, Playing);
    ASSERT_NE(environmentBox, nullptr);
    ASSERT_NE(hud, nullptr);
    ASSERT_NE(console, nullptr);
    const GLuint consoleLists = console->listBase;
    const std::vector<GLuint> textures = LiveTextures();
    ASSERT_GT(textures.size(), static_cast<size_t>(EnvironmentFaces + CHud::TextureCount));
    for (const GLuint name : textures)
    {
        ASSERT_EQ(glIsTexture(name), GL_TRUE) << name;
    }
    ASSERT_EQ(glIsList(consoleLists), GL_TRUE);

    ReleaseProgramObjects(); // what Shutdown does before it destroys the window

    for (const GLuint name : textures)
    {
        EXPECT_EQ(glIsTexture(name), GL_FALSE) << name;
    }
    EXPECT_EQ(glIsList(consoleLists), GL_FALSE);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    // The static objects keep nothing a destructor would delete later.
    for (const CPlacedModel* placed : {&boardModel, &boardTopModel, &selectorModel})
    {
        EXPECT_TRUE(ModelHoldsNothing(placed->model));
    }
    for (int side = RedSide; side <= GreenSide; ++side)
    {
        EXPECT_TRUE(ModelHoldsNothing(dieModels[side]));
        EXPECT_TRUE(ModelHoldsNothing(keyModels[side]));
    }
    EXPECT_EQ(environmentBox, nullptr);
    EXPECT_EQ(hud, nullptr);
    EXPECT_EQ(console, nullptr);
    EXPECT_EQ(chatBox, nullptr);
    EXPECT_EQ(menu, nullptr);
    EXPECT_EQ(shadowMapTexture, 0u);
}
