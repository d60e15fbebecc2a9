#include "app/window_proc.h"

#include "app/frame_timer.h"
#include "app/gl_window.h"
#include "platform/sys_events.h"

namespace
{
void OnSize(int width, int height)
{
    if (mainWindow != nullptr)
    {
        mainWindow->Resize(width, height);
    }
}
} // namespace

void MainWndProc(const SysMessage& message)
{
    switch (message.type)
    {
    case SysMessageType::Close:
        SysPostQuit(0);
        break;
    case SysMessageType::Size:
        OnSize(message.a, message.b);
        break;
    case SysMessageType::Activate:
        if (mainWindow != nullptr)
        {
            mainWindow->active = message.a != 0;
        }
        break;
    case SysMessageType::Enable:
        frameTimer.Reset();
        break;
    case SysMessageType::KeyDown:
    case SysMessageType::LButtonDown:
    case SysMessageType::Quit:
    case SysMessageType::None:
        break;
    }
}
