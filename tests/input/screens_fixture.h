// SPDX-License-Identifier: GPL-3.0-or-later
// The objects that key handling reaches, made as start-up makes them, on a
// real GL window (starting a game makes the HUD's textures and fonts): the
// message log, the camera, the console running commands, the chat box on the
// chat log, the menu and the shader-program holder. The window fixture's
// reset releases them.
#pragma once

#include "app/console_commands.h"
#include "app/match_start.h"
#include "app/program_state.h"
#include "common/log.h"
#include "common/match_state.h"
#include "input/key_dispatch.h"
#include "input/press_queue.h"
#include "render/camera.h"
#include "support/match_steps.h"
#include "support/model_files.h"
#include "ui/console.h"
#include "ui/feedback.h"
#include "ui/hud.h"
#include "ui/menu.h"

#include "support/gl_context.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>

class Screens : public GLTest
{
  protected:
    // Start-up's objects, built as Initialise builds them on the test's
    // window with the program's data; then the scratch data folder, so that
    // a game can start without the real model files.
    void SetUp() override
    {
        GLTest::SetUp();
        messageLog = new CLog();
        BuildProgramObjects();
        modelFiles.emplace();
    }

    void TearDown() override
    {
        GLTest::TearDown();
        modelFiles.reset();
    }

    std::optional<ScratchModelFiles> modelFiles;

    static void Press(int vk, char typed = 0)
    {
        OnKeyDown(vk, TypedCharacter{typed, typed != 0 ? 1 : 0});
    }

    static bool Logged(const std::string& line)
    {
        return std::find(messageLog->begin(), messageLog->end(), line) != messageLog->end();
    }
};
