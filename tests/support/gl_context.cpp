// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/gl_context.h"

#include "app/program_state.h"
#include "app/window_proc.h"

#include <GL/gl.h>

#include <stdexcept>
#include <string>

void GLTest::SetUp()
{
    ResetProgramState();
    window = std::make_unique<CGLWindow>("Valdoran3D", 800, 600, 32, 0.1, 600.0, false, MainWndProc);
    try
    {
        window->Create();
    }
    catch (const CERROR& error)
    {
        // Thrown on rather than only failed: the derived fixture's SetUp must
        // not go on without a GL context (loading the extensions there would
        // open a modal warning box and hold the whole run).
        window.reset();
        throw std::runtime_error("no GL window (" + std::to_string(error.code) + ": " +
                                 error.message +
                                 "): the GL tests need a display (run them under Xvfb)");
    }
    mainWindow = window.get();
}

void GLTest::TearDown()
{
    // Whatever the test built goes while its GL context lives.
    ResetProgramState();
    if (window)
    {
        mainWindow = nullptr;
        window->Destroy();
        window.reset();
    }
}

Rgb ReadPixel(int x, int y)
{
    unsigned char rgba[4] = {};
    glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    return {rgba[0], rgba[1], rgba[2]};
}
