// SPDX-License-Identifier: GPL-3.0-or-later
// The window with its GL context, on SDL 2. Each call is one step of
// CGLWindow::Create or Destroy, so that the caller can report the step that
// failed; every call is safe on null handles.
#pragma once

#include <cstdint>

using SysWindowHandle = void*;  // the window
using SysDisplayHandle = void*; // the window-system connection drawing goes through
using SysGLContext = void*;     // the GL rendering context

// Brings up the window system ("registers the window class"). False when
// there is no display to reach.
bool SysRegisterWindowClass();
void SysUnregisterWindowClass();
bool SysWindowClassRegistered();

enum class SysCreateResult
{
    Created,
    NoWindow,       // the window system refused a window of any kind
    NoPixelFormat,  // a plain window works, but none with the GL format asked for
    BadPixelFormat, // the format could not be described to the window system
};

// Creates a hidden window of `width` x `height` client pixels whose pixel
// format is RGBA of `bits` colour bits, 24 depth bits, 8 stencil bits and
// double buffering. The minimum client size is 800 x 600.
SysCreateResult SysCreateWindow(const char* title, int width, int height, int bits,
                                SysWindowHandle* window);
void SysDestroyWindow(SysWindowHandle window);

// Switches the window to a full-screen display mode of exactly its size;
// false (and the window stays an ordinary one) when the display refuses.
bool SysEnterFullscreen(SysWindowHandle window, int width, int height, int bits);
// The fallback when no such mode exists: the window covers the desktop at
// the desktop's own mode, whose size it gives back. False when even that is
// refused.
bool SysEnterDesktopFullscreen(SysWindowHandle window, int* width, int* height);
void SysLeaveFullscreen(SysWindowHandle window);

SysDisplayHandle SysGetDeviceContext(SysWindowHandle window);

SysGLContext SysCreateGLContext(SysWindowHandle window);
bool SysMakeCurrent(SysWindowHandle window, SysGLContext context);
void SysDeleteGLContext(SysGLContext context);

// Shows the window, raises it and gives it the keyboard focus.
void SysShowWindow(SysWindowHandle window);

// The window's icon from 24-bit RGB rows, top row first.
void SysSetWindowIcon(SysWindowHandle window, const uint8_t* rgb, int width, int height);

void SysSwapBuffers(SysWindowHandle window);

// The address of a GL entry point, or null.
void* SysGetProcAddress(const char* name);

// The window's client size and title as the window system has them.
void SysGetWindowSize(SysWindowHandle window, int* width, int* height);
void SysSetWindowSize(SysWindowHandle window, int width, int height);
const char* SysGetWindowTitle(SysWindowHandle window);
