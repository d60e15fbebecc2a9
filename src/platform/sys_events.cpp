// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/sys_events.h"

#include "platform/sys_input.h"
#include "platform/sys_local.h"
#include "platform/sys_state.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <deque>
#include <fcntl.h>
#include <poll.h>
#include <thread>
#include <unistd.h>

namespace
{
std::deque<SysMessage>& PostedMessages()
{
    return SysState().postedMessages;
}

// The text that the layout produced for the key press just taken: SDL
// delivers it as a text event right behind the key event.
void AttachTypedCharacter(SysMessage* message)
{
    SDL_Event next;
    if (SDL_PeepEvents(&next, 1, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) != 1 ||
        next.type != SDL_TEXTINPUT)
    {
        return;
    }
    SDL_PeepEvents(&next, 1, SDL_GETEVENT, SDL_TEXTINPUT, SDL_TEXTINPUT);
    const size_t length = strnlen(next.text.text, sizeof(next.text.text));
    // Only a single one-byte character counts; a multi-byte UTF-8 sequence
    // is more than one character for the 8-bit text the program keeps.
    if (length == 1)
    {
        message->character = next.text.text[0];
        message->characterCount = 1;
    }
}

bool TranslateWindowEvent(const SDL_WindowEvent& event, SysMessage* message)
{
    switch (event.event)
    {
    case SDL_WINDOWEVENT_CLOSE:
        message->type = SysMessageType::Close;
        return true;
    case SDL_WINDOWEVENT_SIZE_CHANGED:
    {
        SDL_Window* window = SDL_GetWindowFromID(event.windowID);
        int width = event.data1;
        int height = event.data2;
        if (window != nullptr)
        {
            SDL_GL_GetDrawableSize(window, &width, &height);
        }
        message->type = SysMessageType::Size;
        message->a = width;
        message->b = height;
        return true;
    }
    case SDL_WINDOWEVENT_FOCUS_GAINED:
        message->type = SysMessageType::Activate;
        message->a = 1;
        return true;
    case SDL_WINDOWEVENT_FOCUS_LOST:
        message->type = SysMessageType::Activate;
        message->a = 0;
        return true;
    default:
        return false;
    }
}

bool TranslateEvent(const SDL_Event& event, SysMessage* message)
{
    switch (event.type)
    {
    case SDL_QUIT:
        message->type = SysMessageType::Close;
        return true;
    case SDL_WINDOWEVENT:
        return TranslateWindowEvent(event.window, message);
    case SDL_KEYDOWN:
        message->type = SysMessageType::KeyDown;
        message->a = SysTranslateKey(event.key.keysym.scancode, event.key.keysym.sym);
        AttachTypedCharacter(message);
        return true;
    case SDL_MOUSEBUTTONDOWN:
        if (event.button.button != SDL_BUTTON_LEFT)
        {
            return false;
        }
        message->type = SysMessageType::LButtonDown;
        message->a = event.button.x;
        message->b = event.button.y;
        return true;
    case SDL_MOUSEMOTION:
    {
        // Only the latest place matters: the motions already waiting are
        // folded into one message, so that mouse look cannot starve frames.
        SDL_Event latest = event;
        SDL_Event next;
        while (SDL_PeepEvents(&next, 1, SDL_GETEVENT, SDL_MOUSEMOTION, SDL_MOUSEMOTION) == 1)
        {
            latest = next;
        }
        message->type = SysMessageType::MouseMove;
        message->a = latest.motion.x;
        message->b = latest.motion.y;
        return true;
    }
    default:
        return false;
    }
}
} // namespace

namespace
{
// A close request by signal. The handler only sets the flag and writes to
// the wake pipe, which nothing ever drains: once the request has come, the
// pipe stays readable and wakes every wait that watches it, however many
// there are and whenever they start.
volatile sig_atomic_t closeSignalled = 0;
int wakePipe[2] = {-1, -1};
bool closeHandedOut = false;

void OnCloseSignal(int)
{
    const int saved = errno;
    closeSignalled = 1;
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = write(wakePipe[1], &byte, 1);
    errno = saved;
}

// Waits on the wake pipe and on `stop`; pushes SDL_QUIT once when the wake
// pipe becomes readable, and returns when `stop` does.
void WatchForClose(int stop)
{
    pollfd watched[2] = {{stop, POLLIN, 0}, {wakePipe[0], POLLIN, 0}};
    nfds_t count = 2;
    for (;;)
    {
        if (poll(watched, count, -1) < 0)
        {
            if (errno == EINTR)
            {
                continue;
            }
            return;
        }
        if (watched[0].revents != 0)
        {
            return;
        }
        if (count == 2 && watched[1].revents != 0)
        {
            SDL_Event quit = {};
            quit.type = SDL_QUIT;
            SDL_PushEvent(&quit);
            count = 1; // the pipe stays readable: from now on only `stop`
        }
    }
}

// Held by pointer: a process that ends without stopping it (its video still
// up) leaves it waiting rather than ending in std::thread's destructor.
std::thread* closeWatcher = nullptr;
int stopPipe[2] = {-1, -1};
} // namespace

void SysCatchCloseSignals()
{
    if (wakePipe[0] >= 0 || pipe2(wakePipe, O_CLOEXEC | O_NONBLOCK) != 0)
    {
        return;
    }
    // SDL would otherwise put its own handler in where ours is missing.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    struct sigaction action = {};
    action.sa_handler = OnCloseSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &action, nullptr);
    // An interrupt or a hang-up that the starting shell ignored (a program
    // started in the background, or with nohup) stays ignored.
    for (const int signal : {SIGINT, SIGHUP})
    {
        struct sigaction previous = {};
        if (sigaction(signal, nullptr, &previous) == 0 && previous.sa_handler != SIG_IGN)
        {
            sigaction(signal, &action, nullptr);
        }
    }
}

bool SysCloseRequested()
{
    return closeSignalled != 0;
}

int SysCloseWakeDescriptor()
{
    return wakePipe[0];
}

void SysWatchCloseRequests(bool watch)
{
    if (watch && wakePipe[0] >= 0 && closeWatcher == nullptr && pipe2(stopPipe, O_CLOEXEC) == 0)
    {
        closeWatcher = new std::thread(WatchForClose, stopPipe[0]);
    }
    else if (!watch && closeWatcher != nullptr)
    {
        const char byte = 1;
        [[maybe_unused]] const ssize_t written = write(stopPipe[1], &byte, 1);
        closeWatcher->join();
        delete closeWatcher;
        closeWatcher = nullptr;
        close(stopPipe[0]);
        close(stopPipe[1]);
        stopPipe[0] = stopPipe[1] = -1;
    }
}

bool SysPollMessage(SysMessage* message)
{
    *message = SysMessage();
    if (closeSignalled != 0 && !closeHandedOut)
    {
        closeHandedOut = true;
        message->type = SysMessageType::Close;
        return true;
    }
    if (!PostedMessages().empty())
    {
        *message = PostedMessages().front();
        PostedMessages().pop_front();
        return true;
    }
    if (SysPumpDialogEvent())
    {
        return true;
    }
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0)
    {
        return false;
    }
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0)
    {
        ++SysState().eventCount;
        if (TranslateEvent(event, message))
        {
            return true;
        }
    }
    return false;
}

void SysWaitForMessage(int milliseconds)
{
    if (!PostedMessages().empty() || SDL_WasInit(SDL_INIT_VIDEO) == 0 ||
        (closeSignalled != 0 && !closeHandedOut))
    {
        return;
    }
    // A dialog's events come on the toolkit's own connection, which SDL's
    // wait does not see: while one shows, the wait is kept short so that it
    // answers at once.
    constexpr int DialogWaitMilliseconds = 10;
    if (SysDialogShowing())
    {
        milliseconds = std::min(milliseconds, DialogWaitMilliseconds);
    }
    SDL_WaitEventTimeout(nullptr, milliseconds);
}

uint32_t SysEventCount()
{
    return SysState().eventCount;
}

void SysPostQuit(int exitCode)
{
    SysMessage message;
    message.type = SysMessageType::Quit;
    message.a = exitCode;
    PostedMessages().push_back(message);
}

void SysPostEnable()
{
    SysMessage message;
    message.type = SysMessageType::Enable;
    PostedMessages().push_back(message);
}

void SysDiscardPostedMessages()
{
    PostedMessages().clear();
}
