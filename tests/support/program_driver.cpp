// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/program_driver.h"

#include <X11/Xlib.h>

namespace
{
// The window may have gone by the time the message reaches the server; the
// error that brings is no fault of the test (and Xlib's own handler would
// end the process).
int IgnoreError(Display*, XErrorEvent*)
{
    return 0;
}
} // namespace

bool Program::CloseWindow(const std::string& id)
{
    if (id.empty())
    {
        return false;
    }
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr)
    {
        return false;
    }
    const Window window = std::stoul(id);
    XEvent event = {};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    const auto previous = XSetErrorHandler(IgnoreError);
    const bool sent = XSendEvent(display, window, False, NoEventMask, &event) != 0;
    XSync(display, False);
    XSetErrorHandler(previous);
    XCloseDisplay(display);
    return sent;
}
