// SPDX-License-Identifier: GPL-3.0-or-later
// CGLWindow: the program's one top-level window with its GL rendering
// context and, in full screen, its display mode. Create throws CERROR
// (codes 51..57) after Destroy has released what was made; Destroy is safe
// on a partly made window.
#pragma once

#include "platform/sys_window.h"

#include <cstdint>

class CGLWindow
{
  public:
    SysWindowHandle hwnd = nullptr;
    SysDisplayHandle hdc = nullptr;
    SysGLContext hglrc = nullptr;
    int32_t width = 0;
    int32_t height = 0;
    int32_t bits = 0;
    double nearPlane = 0.0;
    double farPlane = 0.0;
    bool fullscreen = false;
    bool active = false;
    char title[256] = {};
    // The window procedure that messages are routed to. The platform hands
    // every message to the frame loop, which calls this.
    using WindowProcedure = void (*)(const struct SysMessage&);
    WindowProcedure wndProc = nullptr;

    // Stores the parameters; a title longer than 255 characters keeps its
    // first 255. Creates nothing.
    CGLWindow(const char* windowTitle, int32_t clientWidth, int32_t clientHeight,
              int32_t colourBits, double zNear, double zFar, bool fullScreen,
              WindowProcedure procedure);
    CGLWindow(const CGLWindow&) = delete;
    CGLWindow& operator=(const CGLWindow&) = delete;

    void Create();
    void Destroy();
    // Keeps viewport and projection in step with the client area; a height
    // of 0 (a minimised window) counts as 1.
    void Resize(int32_t newWidth, int32_t newHeight);
    void InitGL();
    void SwapBuffers();

  private:
    [[noreturn]] void Fail(int32_t code, const char* message);
    // Full screen at the window's size; when the display has no such mode,
    // the desktop's mode with the window's size taken from it; when that is
    // refused too, an ordinary window. The log says which it became.
    void EnterFullscreen();
};

// The main window: created at start-up step 2, destroyed last at shutdown.
extern CGLWindow* mainWindow;

// Counts the GL contexts made so far (0 before the first): what keeps GL
// objects across games records the context it made them in, and one made in
// another context is forgotten, not deleted.
extern uint32_t glContextGeneration;
