// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/program_driver.h"

#include <X11/Xlib.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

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

namespace
{
// The X server of the programs this test process starts: one of its own,
// so that what other test processes do on a shared display (a pointer moved
// over this program's menu, a window that takes the keyboard) reaches none
// of them. Started at the first program and ended with the process, by the
// process that started it alone (a forked child ends with its parent's
// server running).
class CPrivateDisplay
{
  public:
    ~CPrivateDisplay()
    {
        if (server > 0 && getpid() == owner)
        {
            kill(server, SIGTERM);
            waitpid(server, nullptr, 0);
        }
    }

    // Starts the server and points DISPLAY at it; false, with DISPLAY left
    // as it was, when it could not be started.
    bool Start()
    {
        int fds[2] = {-1, -1};
        if (pipe(fds) != 0)
        {
            return false;
        }
        const pid_t pid = fork();
        if (pid == 0)
        {
            // The server writes its display number to descriptor 3.
            dup2(fds[1], 3);
            const int quiet = open("/dev/null", O_WRONLY);
            if (quiet >= 0)
            {
                dup2(quiet, 1);
                dup2(quiet, 2);
            }
            close_range(4, ~0U, 0);
            execlp("Xvfb", "Xvfb", "-displayfd", "3", "-screen", "0", "1280x1024x24",
                   "+extension", "GLX", "-nolisten", "tcp", "-noreset",
                   static_cast<char*>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        if (pid < 0)
        {
            close(fds[0]);
            return false;
        }
        std::string number;
        char c = 0;
        for (;;)
        {
            const ssize_t got = read(fds[0], &c, 1);
            if (got < 0 && errno == EINTR)
            {
                continue;
            }
            if (got != 1 || c == '\n')
            {
                break;
            }
            number += c;
        }
        close(fds[0]);
        if (number.empty())
        {
            kill(pid, SIGTERM);
            waitpid(pid, nullptr, 0);
            return false;
        }
        server = pid;
        owner = getpid();
        setenv("DISPLAY", (":" + number).c_str(), 1);
        return true;
    }

    bool Started() const { return server > 0; }

  private:
    pid_t server = -1;
    pid_t owner = -1;
};
} // namespace

void Program::UsePrivateDisplay()
{
    static CPrivateDisplay display;
    if (!display.Started() && std::getenv("DISPLAY") != nullptr)
    {
        display.Start();
    }
}
