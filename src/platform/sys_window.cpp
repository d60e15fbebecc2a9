// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/sys_window.h"

// Before X11's headers, whose macros (None) clash with its names.
#include "platform/sys_state.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <cstring>
#include <dlfcn.h>
#include <initializer_list>
#include <link.h>
#include <string>

#include "platform/sys_local.h"
#include "platform/sys_message_box.h"

namespace
{
constexpr int MinimumClientWidth = 800;
constexpr int MinimumClientHeight = 600;

SDL_Window* AsWindow(SysWindowHandle window)
{
    return static_cast<SDL_Window*>(window);
}

// The GL pixel format: colour bits split over red, green and blue as the
// common formats do (16 bits is 5-6-5; anything else 8 per channel), with
// destination alpha when asked: the board-top mirror weights its reflections
// by the alpha the board top leaves in the frame buffer.
bool DescribePixelFormat(int bits, bool withAlpha)
{
    const bool highColour = bits <= 16;
    bool ok = true;
    ok = ok && SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, withAlpha && !highColour ? 8 : 0) == 0;
    ok = ok && SDL_GL_SetAttribute(SDL_GL_RED_SIZE, highColour ? 5 : 8) == 0;
    ok = ok && SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, highColour ? 6 : 8) == 0;
    ok = ok && SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, highColour ? 5 : 8) == 0;
    ok = ok && SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24) == 0;
    ok = ok && SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8) == 0;
    ok = ok && SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1) == 0;
    return ok;
}
} // namespace

namespace
{
// Starts SDL's video on a driver that shows something; false when only the
// invisible ones are left (unless the user asked for one of them by name).
// `why` says what failed.
bool StartVisibleVideo(std::string* why)
{
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
    {
        *why = SDL_GetError();
        return false;
    }
    const char* driver = SDL_GetCurrentVideoDriver();
    const bool invisible = driver != nullptr && (SDL_strcmp(driver, "offscreen") == 0 ||
                                                 SDL_strcmp(driver, "dummy") == 0);
    if (invisible && SDL_getenv("SDL_VIDEODRIVER") == nullptr)
    {
        *why = std::string("only the invisible video driver \"") + driver + "\" started";
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    return true;
}
} // namespace

bool SysRegisterWindowClass()
{
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0)
    {
        return true;
    }
    // A click that gives the window the focus also reaches the game (SDL
    // drops it by default): with the settings dialog open beside the game,
    // the first click back on a piece would otherwise be lost.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    std::string why;
    for (int attempt = 1; attempt <= DisplayOpenTries; ++attempt)
    {
        if (StartVisibleVideo(&why))
        {
            SysWatchCloseRequests(true);
            return true;
        }
        if (attempt < DisplayOpenTries)
        {
            SDL_Delay(DisplayOpenRetryMilliseconds);
        }
    }
    const char* const display = SDL_getenv("DISPLAY");
    SysTellTerminal(std::string("The display ") +
                    (display != nullptr ? display : "(DISPLAY is not set)") + " cannot be opened" +
                    (why.empty() ? "" : ": " + why) + ".");
    return false;
}

void SysUnregisterWindowClass()
{
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0)
    {
        SysWatchCloseRequests(false);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
}

bool SysWindowClassRegistered()
{
    return SDL_WasInit(SDL_INIT_VIDEO) != 0;
}

SysCreateResult SysCreateWindow(const char* title, int width, int height, int bits,
                                SysWindowHandle* window)
{
    *window = nullptr;
    const Uint32 flags = SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE;
    SDL_Window* created = nullptr;
    // A format with destination alpha first; a display without one still
    // gets a window, whose reflections then show at full strength.
    for (const bool withAlpha : {true, false})
    {
        if (!DescribePixelFormat(bits, withAlpha))
        {
            return SysCreateResult::BadPixelFormat;
        }
        created = SDL_CreateWindow(title, 0, 0, width, height, flags | SDL_WINDOW_OPENGL);
        if (created != nullptr)
        {
            break;
        }
    }
    if (created == nullptr)
    {
        // Tell a refused GL format from a refused window: try a plain one.
        SDL_Window* plain = SDL_CreateWindow(title, 0, 0, width, height, flags);
        if (plain != nullptr)
        {
            SDL_DestroyWindow(plain);
            return SysCreateResult::NoPixelFormat;
        }
        return SysCreateResult::NoWindow;
    }
    SDL_SetWindowMinimumSize(created, MinimumClientWidth, MinimumClientHeight);
    SysState().mainWindow = created;
    *window = created;
    return SysCreateResult::Created;
}

void SysDestroyWindow(SysWindowHandle window)
{
    if (window != nullptr)
    {
        if (AsWindow(window) == SysState().mainWindow)
        {
            SysState().mainWindow = nullptr;
        }
        SDL_DestroyWindow(AsWindow(window));
    }
}

SDL_Window* SysMainWindow()
{
    return SysState().mainWindow;
}

bool SysEnterFullscreen(SysWindowHandle window, int width, int height, int bits)
{
    if (window == nullptr)
    {
        return false;
    }
    const int display = SDL_GetWindowDisplayIndex(AsWindow(window));
    SDL_DisplayMode wanted = {};
    wanted.w = width;
    wanted.h = height;
    SDL_DisplayMode closest = {};
    if (SDL_GetClosestDisplayMode(display < 0 ? 0 : display, &wanted, &closest) == nullptr ||
        closest.w != width || closest.h != height ||
        (bits > 16 && SDL_BITSPERPIXEL(closest.format) < 24))
    {
        return false;
    }
    if (SDL_SetWindowDisplayMode(AsWindow(window), &closest) != 0 ||
        SDL_SetWindowFullscreen(AsWindow(window), SDL_WINDOW_FULLSCREEN) != 0)
    {
        SDL_SetWindowFullscreen(AsWindow(window), 0);
        return false;
    }
    return true;
}

namespace
{
// Where no window manager answers the full-screen request (a bare X server
// such as Xvfb), SDL believes the window covers the desktop while the X
// window keeps its size: the window is then moved and sized to cover it by
// hand, so that what SDL reports holds.
void CoverDesktopWithoutWindowManager(SDL_Window* window, int width, int height)
{
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11)
    {
        return;
    }
    Display* display = info.info.x11.display;
    const Window x11Window = info.info.x11.window;
    XSync(display, False);
    XWindowAttributes attributes = {};
    if (XGetWindowAttributes(display, x11Window, &attributes) == 0 ||
        (attributes.width >= width && attributes.height >= height))
    {
        return;
    }
    XMoveResizeWindow(display, x11Window, 0, 0, static_cast<unsigned>(width),
                      static_cast<unsigned>(height));
    XSync(display, False);
}
} // namespace

bool SysEnterDesktopFullscreen(SysWindowHandle window, int* width, int* height)
{
    if (window == nullptr)
    {
        return false;
    }
    const int display = SDL_GetWindowDisplayIndex(AsWindow(window));
    SDL_DisplayMode desktop = {};
    if (SDL_GetDesktopDisplayMode(display < 0 ? 0 : display, &desktop) != 0 ||
        SDL_SetWindowFullscreen(AsWindow(window), SDL_WINDOW_FULLSCREEN_DESKTOP) != 0)
    {
        SDL_SetWindowFullscreen(AsWindow(window), 0);
        return false;
    }
    CoverDesktopWithoutWindowManager(AsWindow(window), desktop.w, desktop.h);
    *width = desktop.w;
    *height = desktop.h;
    return true;
}

void SysLeaveFullscreen(SysWindowHandle window)
{
    if (window != nullptr)
    {
        SDL_SetWindowFullscreen(AsWindow(window), 0);
    }
}

SysDisplayHandle SysGetDeviceContext(SysWindowHandle window)
{
    if (window == nullptr)
    {
        return nullptr;
    }
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(AsWindow(window), &info) != SDL_TRUE)
    {
        return nullptr;
    }
    if (info.subsystem == SDL_SYSWM_X11)
    {
        return info.info.x11.display;
    }
    // Another window system: the window itself stands for its drawing surface.
    return window;
}

namespace
{
#if defined(__SANITIZE_ADDRESS__)
// Sanitizer builds keep the GL driver loaded to the end of the process: the
// window system unloads it when the display closes, and the leak check at
// exit could then no longer name the driver's frames, which the leak
// suppressions match by the driver's module.
void PinGLDriver()
{
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void*) -> int
        {
            const char* name = info->dlpi_name;
            if (name != nullptr && (std::strstr(name, "_dri.so") != nullptr ||
                                    std::strstr(name, "libgallium") != nullptr))
            {
                dlopen(name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
            }
            return 0;
        },
        nullptr);
}
#else
void PinGLDriver() {}
#endif
} // namespace

SysGLContext SysCreateGLContext(SysWindowHandle window)
{
    if (window == nullptr)
    {
        return nullptr;
    }
    SDL_GLContext context = SDL_GL_CreateContext(AsWindow(window));
    if (context != nullptr)
    {
        PinGLDriver();
    }
    return context;
}

bool SysMakeCurrent(SysWindowHandle window, SysGLContext context)
{
    return SDL_GL_MakeCurrent(AsWindow(window), context) == 0;
}

void SysDeleteGLContext(SysGLContext context)
{
    if (context != nullptr)
    {
        SDL_GL_DeleteContext(context);
    }
}

void SysShowWindow(SysWindowHandle window)
{
    if (window == nullptr)
    {
        return;
    }
    SDL_ShowWindow(AsWindow(window));
    SDL_RaiseWindow(AsWindow(window));
}

void SysSetWindowIcon(SysWindowHandle window, const uint8_t* rgb, int width, int height)
{
    if (window == nullptr || rgb == nullptr || width <= 0 || height <= 0)
    {
        return;
    }
    SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(rgb), width, height,
                                                           24, width * 3, SDL_PIXELFORMAT_RGB24);
    if (icon != nullptr)
    {
        SDL_SetWindowIcon(AsWindow(window), icon);
        SDL_FreeSurface(icon);
    }
}

void SysSwapBuffers(SysWindowHandle window)
{
    if (window != nullptr)
    {
        SDL_GL_SwapWindow(AsWindow(window));
    }
}

void* SysGetProcAddress(const char* name)
{
    return SDL_GL_GetProcAddress(name);
}

void SysGetWindowSize(SysWindowHandle window, int* width, int* height)
{
    *width = 0;
    *height = 0;
    if (window != nullptr)
    {
        SDL_GetWindowSize(AsWindow(window), width, height);
    }
}

void SysSetWindowSize(SysWindowHandle window, int width, int height)
{
    if (window != nullptr)
    {
        SDL_SetWindowSize(AsWindow(window), width, height);
    }
}

const char* SysGetWindowTitle(SysWindowHandle window)
{
    return window == nullptr ? "" : SDL_GetWindowTitle(AsWindow(window));
}
