// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/window_proc.h"

#include "app/entry.h"
#include "common/frame_timer.h"
#include "common/gl_window.h"
#include "input/key_dispatch.h"
#include "input/picking.h"
#include "platform/sys_events.h"
#include "ui/console.h"
#include "ui/hud.h"
#include "ui/menu.h"

namespace
{
void OnSize(int width, int height)
{
    if (mainWindow != nullptr)
    {
        mainWindow->Resize(width, height);
    }
    if (console != nullptr)
    {
        console->SetGeometry(0, 0, width, height / 2);
    }
    if (chatBox != nullptr)
    {
        chatBox->top = height - ChatBoxBottomGap;
        chatBox->left = ChatBoxLeft;
        chatBox->width = ChatBoxWidth;
        chatBox->height = ChatBoxHeight;
    }
    if (menu != nullptr)
    {
        menu->width = width;
        menu->height = height;
    }
    if (hud != nullptr)
    {
        hud->Layout();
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
        OnKeyDown(message.a, TypedCharacter{message.character, message.characterCount});
        break;
    case SysMessageType::LButtonDown:
        if (!EndDemonstration())
        {
            OnLeftClick(message.a, message.b);
        }
        break;
    case SysMessageType::MouseMove:
        OnMouseMove(message.a, message.b);
        break;
    case SysMessageType::Quit:
    case SysMessageType::None:
        break;
    }
}
