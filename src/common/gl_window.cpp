// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/gl_window.h"

#include "common/error.h"
#include "common/log.h"
#include "common/view_angle.h"
#include "platform/sys_input.h"

#include <GL/gl.h>
#include <GL/glu.h>
#include <cstring>
#include <string>

CGLWindow* mainWindow = nullptr;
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
        width = desktopWidth;
        height = desktopHeight;
        LogLine("The display has no " + asked + " mode: full screen at the desktop's " +
                std::to_string(width) + " x " + std::to_string(height));
        return;
    }
    fullscreen = false;
    LogLine("The display refused full screen at " + asked + ": playing in a window");
}

void CGLWindow::Create()
{
    if (!SysRegisterWindowClass())
    {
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
    Resize(width, height);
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
    if (newHeight == 0)
    {
        newHeight = 1;
    }
    width = newWidth;
    height = newHeight;
    glViewport(0, 0, newWidth, newHeight);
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
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}

void CGLWindow::SwapBuffers()
{
    SysSwapBuffers(hwnd);
}
