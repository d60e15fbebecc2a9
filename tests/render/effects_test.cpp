// The GPU effects with the program's own art on the real GL: the shading
// modes, shadows from the depth map, reflections in the board top.
#include "app/entry.h"
#include "common/frame_timer.h"
#include "common/log.h"
#include "common/settings.h"
#include "game/game.h"
#include "game/player.h"
#include "gpu/shader_program.h"
#include "render/camera.h"
#include "render/environment_box.h"
#include "render/placed_model.h"
#include "render/shadow_map.h"
#include "support/picture.h"
#include "support/scene_fixture.h"
#include "ui/menu.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

namespace
{
class Effects : public GLTest
{
  protected:
    void SetUp() override
    {
        GLTest::SetUp();
        if (!std::filesystem::exists(BoardModelFile))
        {
            GTEST_SKIP() << "the generated art is not beside the program";
        }
        messageLog = &log;
        settings.LoadExtensions();
        ASSERT_TRUE(settings.glExtensions);
        shaderProgram = &holder;
        CreateShadowMapTexture();
        camera = new CCamera({0, 0, 20}, {0, 0, 0}, {0, 1, 0});
        menu = &menuState;
        settings.firstPlayer = RedSide;
        game.StartGame();
        ASSERT_EQ(game.mode, Playing);
        ASSERT_NE(environmentBox, nullptr);
        frameTimer.frameSeconds = 0.0f;
    }
    void TearDown() override
    {
        if (camera != nullptr)
        {
            game.CloseGame();
            delete camera;
            camera = nullptr;
        }
        holder.DeleteProgram();
        shaderProgram = nullptr;
        menu = nullptr;
        messageLog = nullptr;
        glDeleteTextures(1, &shadowMapTexture);
        shadowMapTexture = 0;
        GLTest::TearDown();
    }

    void Use(int mode, bool shadows, bool reflections)
    {
        ASSERT_TRUE(SelectShaderMode(mode));
        settings.shadows = shadows;
        settings.reflections = reflections;
    }

    // Brightness of the frame's pixel where a board point shows.
    int BrightnessAt(float x, float y, float z)
    {
        int wx = 0;
        int wy = 0;
        Project(x, y, z, &wx, &wy);
        const Picture picture = RenderPicture("");
        const uint8_t* p = picture.At(wx, wy);
        return p[0] + p[1] + p[2];
    }

    CLog log;
    CShaderProgram holder;
    CMenu menuState{800, 600};
};

bool StencilAllZero()
{
    std::vector<GLubyte> stencil(800 * 600, 1);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, 800, 600, GL_STENCIL_INDEX, GL_UNSIGNED_BYTE, stencil.data());
    for (GLubyte value : stencil)
    {
        if (value != 0)
        {
            return false;
        }
    }
    return true;
}
} // namespace

TEST_F(Effects, EveryModeDrawsWithoutGLErrorAndLeavesNoStencilMark)
{
    for (int mode : {0, 1, 2})
    {
        for (bool shadows : {false, true})
        {
            for (bool reflections : {false, true})
            {
                SCOPED_TRACE(testing::Message() << "mode " << mode << " shadows " << shadows
                                                << " reflections " << reflections);
                Use(mode, shadows, reflections);
                // Pictures of the same position for a person to look at.
                const char* path = mode == 0 && !shadows && !reflections ? "picture-fixed.png"
                                   : mode == 1 && shadows && reflections ? "picture-phong.png"
                                   : mode == 2 && shadows && reflections ? "picture-normalmap.png"
                                                                         : "";
                RenderPicture(path);
                EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
                EXPECT_TRUE(StencilAllZero());
                GLint unit = 0;
                glGetIntegerv(GL_ACTIVE_TEXTURE_ARB, &unit);
                EXPECT_EQ(unit, GL_TEXTURE0_ARB);
            }
        }
    }
    for (const std::string& line : log)
    {
        EXPECT_EQ(line.find("failed"), std::string::npos) << line;
    }
}

TEST_F(Effects, ShadowsDarkenTheBoardBehindAPieceFromTheLight)
{
    // The light stands at (40, 50, 30) for red: green's die 2 at (19.25, z 11)
    // throws its shadow toward -x and -z onto the board top.
    const float x = 14.5f;
    const float y = 2.5f;
    const float z = 9.0f;
    Use(1, false, false);
    const int lit = BrightnessAt(x, y, z);
    Use(1, true, false);
    const int shadowed = BrightnessAt(x, y, z);
    EXPECT_LT(shadowed, lit * 3 / 4) << lit << " " << shadowed;
    // Away from every piece nothing changes.
    Use(1, false, false);
    const int open = BrightnessAt(0.0f, 2.5f, 0.0f);
    Use(1, true, false);
    EXPECT_NEAR(BrightnessAt(0.0f, 2.5f, 0.0f), open, 6);
}

TEST_F(Effects, FixedFunctionLightingMakesNoDepthPass)
{
    Use(0, true, false);
    RenderPicture("");
    std::vector<GLuint> depth(512 * 512, 1);
    glBindTexture(GL_TEXTURE_2D, shadowMapTexture);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, depth.data());
    for (GLuint value : depth)
    {
        ASSERT_EQ(value, 0u);
    }
    Use(1, false, false); // a program mode refreshes the map whatever the shadow setting
    RenderPicture("");
    glBindTexture(GL_TEXTURE_2D, shadowMapTexture);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, depth.data());
    size_t written = 0;
    for (GLuint value : depth)
    {
        written += value != 0 ? 1 : 0;
    }
    EXPECT_GT(written, depth.size() / 2);
}

TEST_F(Effects, ReflectionsShowOnTheBoardTopAndNotForACapturedPiece)
{
    // Just in front of green's die 2, seen from red's side, the board top
    // mirrors the die's face.
    const float x = 15.5f;
    const float y = 2.52f;
    const float z = 11.0f;
    Use(0, false, false);
    const int plain = BrightnessAt(x, y, z);
    Use(0, false, true);
    const int mirrored = BrightnessAt(x, y, z);
    EXPECT_GT(std::abs(mirrored - plain), 20) << plain << " " << mirrored;

    CPiece& die = players[GreenSide].pieces[2];
    die.captured = true;
    game.board[die.square] = EmptySquare;
    EXPECT_NEAR(BrightnessAt(x, y, z), plain, 6);
}
