// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/art_fixture.h"

#include "app/match_start.h"
#include "common/frame_timer.h"
#include "common/match_state.h"
#include "common/settings.h"
#include "render/camera.h"
#include "render/placed_model.h"
#include "render/shadow_map.h"

#include <filesystem>
#include <gtest/gtest.h>

// The window and its GL context come first, as the extensions and the shadow map need them.
void ArtGLTest::SetUp()
{
    GLTest::SetUp();
    // The skip leaves only this SetUp, and TearDown still runs, so TearDown has to cope with a
    // camera that was never made.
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
}

void ArtGLTest::TearDown()
{
    delete camera;
    camera = nullptr;
    holder.DeleteProgram();
    shaderProgram = nullptr;
    settings.shaderMode = FixedFunctionMode;
    settings.shadows = false;
    settings.reflections = false;
    menu = nullptr;
    messageLog = nullptr;
    // GL objects are deleted before the base class destroys the window and its context.
    DeleteShadowMapTexture();
    GLTest::TearDown();
}

void ArtMatchTest::SetUp()
{
    ArtGLTest::SetUp();
    if (IsSkipped() || HasFatalFailure())
    {
        return;
    }
    // Set before StartGame so that the match begins with red to move.
    settings.firstPlayer = RedSide;
    StartGame();
    ASSERT_EQ(screen.mode, Playing);
    frameTimer.frameSeconds = 0.0f;
}

void ArtMatchTest::TearDown()
{
    frameTimer.frameSeconds = 0.0f;
    // A camera exists only if the base SetUp got through; otherwise no match was started that
    // needs closing.
    if (camera != nullptr)
    {
        CloseGame();
    }
    ArtGLTest::TearDown();
}
