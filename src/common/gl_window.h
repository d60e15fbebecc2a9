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
    // Full screen where the display could not switch to the chosen mode: the
    // window covers the desktop (windowWidth x windowHeight pixels) while the
    // game draws at width x height into the back buffer's lower left, and
    // SwapBuffers scales that picture to fit the window, keeping its aspect
    // with black bars where the shapes differ.
    bool scaled = false;
    int32_t windowWidth = 0;
    int32_t windowHeight = 0;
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
    // of 0 (a minimised window) counts as 1. Scaled, the client area is the
    // window's and the drawing keeps its chosen size.
    void Resize(int32_t newWidth, int32_t newHeight);
    void InitGL();
    // Scaled, first draws the picture scaled to fit the window.
    void SwapBuffers();
    // The picture in the back buffer's lower left (width x height) drawn
    // over the whole window, scaled to fit, black bars round it; what
    // SwapBuffers does first when scaled.
    void DrawScaledPicture();

    // Where the picture shows in the window, GL's way (origin bottom left):
    // the whole window unless scaled.
    struct Placement
    {
        int32_t x = 0;
        int32_t y = 0;
        int32_t width = 0;
        int32_t height = 0;
    };
    Placement PicturePlacement() const;

    // A window pixel (origin top left, y down), as the platform reports the
    // pointer, turned into the picture's pixel under it by the same scale
    // SwapBuffers draws with; a point on the bars lies outside the picture.
    void WindowToPicture(int32_t* x, int32_t* y) const;

  private:
    uint32_t scaleTexture = 0; // the picture copied for scaling; 0 when none
    int32_t scaleTextureWidth = 0;
    int32_t scaleTextureHeight = 0;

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
