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
// The main window comes first because its picture size then replaces the width and height passed
// in, so console, menu and chat box are laid out in picture pixels. Each object is tested on its
// own, so a size message is handled whichever of them exist.
void OnSize(int width, int height)
{
    if (mainWindow != nullptr)
    {
        // Scaled, the window's size changes and the picture's stays.
        mainWindow->Resize(width, height);
        width = mainWindow->width;
        height = mainWindow->height;
    }
    if (console != nullptr)
    {
        // The console gets the upper half of the picture, rounded down: a height of 601 gives 300.
        console->SetGeometry(0, 0, width, height / 2);
    }
    if (chatBox != nullptr)
    {
        // Only the top depends on the picture: it keeps a fixed distance from the bottom edge,
        // while the other three values are constants.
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
struct PicturePoint
{
    int32_t x;
    int32_t y;
};

// The pointer's window pixel as the picture's pixel under it.
PicturePoint InPicture(const SysMessage& message)
{
    // For mouse messages a and b hold the window x and y; without a main window they are returned
    // unconverted.
    PicturePoint point{message.a, message.b};
    if (mainWindow != nullptr)
    {
        mainWindow->WindowToPicture(&point.x, &point.y);
    }
    return point;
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
        // A click that ends the demonstration is used up by that and never reaches OnLeftClick.
        if (!EndDemonstration())
        {
            const PicturePoint point = InPicture(message);
            OnLeftClick(point.x, point.y);
        }
        break;
    case SysMessageType::MouseMove:
    {
        const PicturePoint point = InPicture(message);
        OnMouseMove(point.x, point.y);
        break;
    }
    // Close has already asked for the quit, so the Quit message itself needs no work here.
    case SysMessageType::Quit:
    case SysMessageType::None:
        break;
    }
}
