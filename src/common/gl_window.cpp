// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/gl_window.h"

#include "common/error.h"
#include "common/log.h"
#include "common/view_angle.h"
#include "platform/sys_input.h"

#include <GL/gl.h>
#include <GL/glu.h>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

// Builds the window and its GL context, keeps viewport and projection in step with the size, and
// presents finished frames. Create runs the platform steps in a fixed order; a failure after the
// class is registered goes through Fail, which destroys what exists and throws. When the display
// refuses the chosen mode, the picture may keep its size inside a desktop-sized window. Then width
// and height describe the picture, windowWidth and windowHeight the window, SwapBuffers stretches
// one over the other, and WindowToPicture maps the pointer back.
CGLWindow* mainWindow = nullptr;
// Goes up with each attempt to create a context, so a remembered number that no longer matches
// means GL objects made under it belong to an earlier context.
uint32_t glContextGeneration = 0;

CGLWindow::CGLWindow(const char* windowTitle, int32_t clientWidth, int32_t clientHeight,
                     int32_t colourBits, double zNear, double zFar, bool fullScreen,
                     WindowProcedure procedure)
    : width(clientWidth), height(clientHeight), bits(colourBits), nearPlane(zNear), farPlane(zFar),
      fullscreen(fullScreen), wndProc(procedure)
{
    if (windowTitle != nullptr)
    {
        std::strncpy(title, windowTitle, sizeof(title) - 1);
        title[sizeof(title) - 1] = '\0';
    }
}

// Never returns, which is why the failing cases in Create need no break. Destroy tests the context
// and window handles, so it can run after a half-finished Create.
void CGLWindow::Fail(int32_t code, const char* message)
{
    Destroy();
    throw CERROR(code, message);
}

void CGLWindow::EnterFullscreen()
{
    if (SysEnterFullscreen(hwnd, width, height, bits))
    {
        LogLine("Full screen at " + std::to_string(width) + " x " + std::to_string(height));
        return;
    }
    // A refused display mode is no failure: the window covers the desktop at
    // its own mode instead, or stays an ordinary window.
    const std::string asked = std::to_string(width) + " x " + std::to_string(height);
    int desktopWidth = 0;
    int desktopHeight = 0;
    if (SysEnterDesktopFullscreen(hwnd, &desktopWidth, &desktopHeight))
    {
        const std::string desktop =
            std::to_string(desktopWidth) + " x " + std::to_string(desktopHeight);
        // Both sides must fit: 1280 x 720 on a 1920 x 1080 desktop is scaled up, while 2560 x 1440
        // falls through and takes the desktop's size.
        if (width <= desktopWidth && height <= desktopHeight)
        {
            // The picture is drawn at the chosen size and scaled up to the
            // desktop's, so the layout the player chose holds. The platform
            // has the window cover the desktop (by hand where no window
            // manager does); a Size message follows any change.
            scaled = true;
            windowWidth = desktopWidth;
            windowHeight = desktopHeight;
            LogLine("The display has no " + asked + " mode: full screen at the desktop's " +
                    desktop + ", the picture drawn at " + asked + " and scaled to fit");
            return;
        }
        // A picture larger than the desktop would not fit the back buffer.
        width = desktopWidth;
        height = desktopHeight;
        LogLine("The display has no " + asked + " mode: full screen at the desktop's " + desktop);
        return;
    }
    // From here on this is an ordinary window, so Destroy will not try to leave full screen.
    fullscreen = false;
    LogLine("The display refused full screen at " + asked + ": playing in a window");
}

void CGLWindow::Create()
{
    if (!SysRegisterWindowClass())
    {
        // Thrown directly, not through Fail, as there is no window or class yet to take down.
        throw CERROR(ErrorCode::RegisterClass, "Could not register main window class.");
    }
    switch (SysCreateWindow(title, width, height, bits, &hwnd))
    {
    case SysCreateResult::Created:
        break;
    case SysCreateResult::NoWindow:
        Fail(ErrorCode::CreateWindow, "Could not create main window.");
    case SysCreateResult::NoPixelFormat:
        Fail(ErrorCode::ChoosePixelFormat, "Could not find an appropriate pixel format.");
    case SysCreateResult::BadPixelFormat:
        Fail(ErrorCode::SetPixelFormat, "Could not set the pixel format.");
    }
    if (fullscreen)
    {
        // Comes before the first Resize because it may change width and height or switch to the
        // scaled picture.
        EnterFullscreen();
    }
    hdc = SysGetDeviceContext(hwnd);
    if (hdc == nullptr)
    {
        Fail(ErrorCode::DeviceContext, "Could not retrieve a device context.");
    }
    hglrc = SysCreateGLContext(hwnd);
    ++glContextGeneration;
    if (hglrc == nullptr)
    {
        Fail(ErrorCode::CreateContext, "Could not create a rendering context.");
    }
    if (!SysMakeCurrent(hwnd, hglrc))
    {
        Fail(ErrorCode::MakeCurrent, "Could not set the current rendering context.");
    }
    SysShowWindow(hwnd);
    active = true;
    // Resize expects the window's size, which differs from the picture's when scaled. It issues GL
    // calls, so the context must already be current.
    Resize(scaled ? windowWidth : width, scaled ? windowHeight : height);
    InitGL();
}

void CGLWindow::Destroy()
{
    if (fullscreen)
    {
        SysLeaveFullscreen(hwnd);
        SysShowCursor(true);
    }
    if (hglrc != nullptr)
    {
        // The texture goes while its context still exists; its name means nothing afterwards.
        if (scaleTexture != 0)
        {
            const GLuint texture = scaleTexture;
            glDeleteTextures(1, &texture);
            scaleTexture = 0;
        }
        // The context is released from the window before it is deleted.
        SysMakeCurrent(hwnd, nullptr);
        SysDeleteGLContext(hglrc);
        hglrc = nullptr;
    }
    // The display connection belongs to the window system; it is only let go.
    hdc = nullptr;
    if (hwnd != nullptr)
    {
        SysDestroyWindow(hwnd);
        hwnd = nullptr;
    }
    SysUnregisterWindowClass();
}

void CGLWindow::Resize(int32_t newWidth, int32_t newHeight)
{
    // A height of 0 would divide by zero in the aspect ratio below.
    if (newHeight == 0)
    {
        newHeight = 1;
    }
    // A scaled picture keeps its size whatever the window does; only the area it is stretched over
    // changes.
    if (scaled)
    {
        windowWidth = newWidth;
        windowHeight = newHeight;
    }
    else
    {
        width = newWidth;
        height = newHeight;
    }
    // Always the picture's size, even when scaled: the frame is drawn in the back buffer's lower
    // left corner, where DrawScaledPicture picks it up.
    glViewport(0, 0, width, height);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(ViewFieldOfViewDegrees(width, height),
                   static_cast<double>(width) / static_cast<double>(height), nearPlane, farPlane);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

void CGLWindow::InitGL()
{
    glClearColor(0.0f, 0.0f, 1.0f, 1.0f);
    glClearDepth(1.0);
    glShadeModel(GL_SMOOTH);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);
    glEnable(GL_CULL_FACE);
    // Sets only the blend formula; blending itself is not switched on here.
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}

// The smaller of the two ratios keeps the whole picture visible and its shape unchanged, with bars
// filling the rest. For 1280 x 1024 in 1920 x 1080 the ratios are 1.5 and about 1.055, so the
// picture becomes 1350 x 1080 at x = 285, y = 0.
CGLWindow::Placement CGLWindow::PicturePlacement() const
{
    if (!scaled || width <= 0 || height <= 0)
    {
        return {0, 0, width, height};
    }
    const double scale = std::min(static_cast<double>(windowWidth) / width,
                                  static_cast<double>(windowHeight) / height);
    Placement placement;
    placement.width = static_cast<int32_t>(std::lround(width * scale));
    placement.height = static_cast<int32_t>(std::lround(height * scale));
    placement.x = (windowWidth - placement.width) / 2;
    placement.y = (windowHeight - placement.height) / 2;
    return placement;
}

// Continuing that example, a pointer at x = 960 gives (960 - 285) * 1280 / 1350 = 640. Rounding
// down matters in the bars: x = 284 becomes -1, outside the picture, where cutting off the
// fraction would give 0. Results are not clamped, so callers can receive points beyond the
// picture.
void CGLWindow::WindowToPicture(int32_t* x, int32_t* y) const
{
    if (!scaled)
    {
        return;
    }
    const Placement placement = PicturePlacement();
    if (placement.width <= 0 || placement.height <= 0)
    {
        return;
    }
    // The placement counts from the bottom; the pointer from the top.
    const int32_t top = windowHeight - placement.y - placement.height;
    *x = static_cast<int32_t>(
        std::floor(static_cast<double>(*x - placement.x) * width / placement.width));
    *y =
        static_cast<int32_t>(std::floor(static_cast<double>(*y - top) * height / placement.height));
}

// The picture in the back buffer's lower left is copied into a texture, the
// window cleared black and the texture drawn over the placement; every GL
// state it touches is restored, so the next frame starts as this one did.
void CGLWindow::DrawScaledPicture()
{
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    // The texture is replaced only when the picture outgrows it. A 1280 x 720 picture gets 2048 x
    // 1024.
    if (scaleTexture == 0 || scaleTextureWidth < width || scaleTextureHeight < height)
    {
        if (scaleTexture == 0)
        {
            GLuint texture = 0;
            glGenTextures(1, &texture);
            scaleTexture = texture;
        }
        // Power-of-two sides, which every GL takes.
        scaleTextureWidth = 1;
        scaleTextureHeight = 1;
        while (scaleTextureWidth < width)
        {
            scaleTextureWidth *= 2;
        }
        while (scaleTextureHeight < height)
        {
            scaleTextureHeight *= 2;
        }
        glBindTexture(GL_TEXTURE_2D, scaleTexture);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, scaleTextureWidth, scaleTextureHeight, 0, GL_RGB,
                     GL_UNSIGNED_BYTE, nullptr);
        // The default minifying filter expects mipmaps, and none are made here.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    }
    glBindTexture(GL_TEXTURE_2D, scaleTexture);
    // Must come before the clear, which wipes the picture from the back buffer.
    glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 0, 0, width, height);

    // Leftover state from the frame could clip, hide or tint the copy; a scissor box or colour
    // mask would also limit the clear.
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_STENCIL_TEST);
    glDisable(GL_LIGHTING);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glDisable(GL_ALPHA_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glViewport(0, 0, windowWidth, windowHeight);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    const Placement placement = PicturePlacement();
    glViewport(placement.x, placement.y, placement.width, placement.height);
    glMatrixMode(GL_PROJECTION);
    // glPushAttrib does not save matrices, so both are pushed by hand. With identity in each,
    // corners at -1 and 1 meet the viewport's edges.
    glPushMatrix();
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glEnable(GL_TEXTURE_2D);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    // Only the filled part of the texture is shown: 1280 / 2048 = 0.625 across and 720 / 1024 =
    // 0.703 up.
    const float s = static_cast<float>(width) / static_cast<float>(scaleTextureWidth);
    const float t = static_cast<float>(height) / static_cast<float>(scaleTextureHeight);
    glBegin(GL_QUADS);
    glTexCoord2f(0.0f, 0.0f);
    glVertex2f(-1.0f, -1.0f);
    glTexCoord2f(s, 0.0f);
    glVertex2f(1.0f, -1.0f);
    glTexCoord2f(s, t);
    glVertex2f(1.0f, 1.0f);
    glTexCoord2f(0.0f, t);
    glVertex2f(-1.0f, 1.0f);
    glEnd();
    glBindTexture(GL_TEXTURE_2D, 0);
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    // Also brings back the picture's viewport and the clear colour, which the next frame relies
    // on.
    glPopAttrib();
}

void CGLWindow::SwapBuffers()
{
    if (scaled)
    {
        // Done last, just before the swap, so that everything drawn in the frame is stretched with
        // it.
        DrawScaledPicture();
    }
    SysSwapBuffers(hwnd);
}
