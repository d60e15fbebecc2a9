// SPDX-License-Identifier: GPL-3.0-or-later
// The game window on the real X server: a click that arrives together with
// the window's focus is still delivered (the settings dialog stays open
// beside the game, so the first click back on the board often brings the
// focus with it).
#include "common/gl_window.h"
#include "platform/sys_events.h"
#include "support/gl_context.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <gtest/gtest.h>
#include <unistd.h>

namespace
{
// Bounds the wait for the server's events; each pass sleeps 1 ms.
constexpr int MaxPasses = 2000;

bool OwnedByThisProcess(Display* display, Window window)
{
    const Atom pidAtom = XInternAtom(display, "_NET_WM_PID", True);
    if (pidAtom == None)
    {
        return false;
    }
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    const bool read = XGetWindowProperty(display, window, pidAtom, 0, 1, False, XA_CARDINAL, &type,
                                         &format, &count, &after, &data) == Success;
    const bool ours =
        read && data != nullptr && format == 32 && count == 1 &&
        *reinterpret_cast<unsigned long*>(data) == static_cast<unsigned long>(getpid());
    if (data != nullptr)
    {
        XFree(data);
    }
    return ours;
}

// Other tests' windows may go away between listing and asking about them;
// an error about such a window is no error of this test.
int IgnoreVanishedWindow(Display*, XErrorEvent*)
{
    return 0;
}

// The top-level window of this test's game window, among the display's many
// (other tests run their own windows on the same server at the same time).
Window FindOwnWindow(Display* display)
{
    XSync(display, False);
    const auto previous = XSetErrorHandler(IgnoreVanishedWindow);
    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    Window found = None;
    if (XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count) != 0)
    {
        for (unsigned int i = 0; i < count && found == None; ++i)
        {
            XWindowAttributes attributes;
            if (XGetWindowAttributes(display, children[i], &attributes) != 0 &&
                attributes.map_state == IsViewable && attributes.width == 800 &&
                OwnedByThisProcess(display, children[i]))
            {
                found = children[i];
            }
        }
        XFree(children);
    }
    XSync(display, False);
    XSetErrorHandler(previous);
    return found;
}

void SendLeftButtonPress(Display* display, Window window)
{
    XEvent event = {};
    event.xbutton.type = ButtonPress;
    event.xbutton.display = display;
    event.xbutton.window = window;
    event.xbutton.root = DefaultRootWindow(display);
    event.xbutton.time = CurrentTime;
    event.xbutton.x = 400;
    event.xbutton.y = 300;
    event.xbutton.button = Button1;
    event.xbutton.same_screen = True;
    XSendEvent(display, window, True, ButtonPressMask, &event);
}

bool LeftClickArrives()
{
    for (int pass = 0; pass < MaxPasses; ++pass)
    {
        SysMessage message;
        while (SysPollMessage(&message))
        {
            if (message.type == SysMessageType::LButtonDown)
            {
                return true;
            }
        }
        usleep(1000);
    }
    return false;
}
} // namespace

using WindowFocus = GLTest;

TEST_F(WindowFocus, ClickThatBringsTheFocusReachesTheGame)
{
    Display* const display = static_cast<Display*>(window->hdc);
    ASSERT_NE(display, nullptr);
    const Window own = FindOwnWindow(display);
    ASSERT_NE(own, None);

    XSetInputFocus(display, PointerRoot, RevertToPointerRoot, CurrentTime);
    XSync(display, False);
    XSetInputFocus(display, own, RevertToParent, CurrentTime);
    SendLeftButtonPress(display, own);
    XSync(display, False);
    EXPECT_TRUE(LeftClickArrives());
}
