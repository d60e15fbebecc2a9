// SPDX-License-Identifier: GPL-3.0-or-later
#include "input/camera_input.h"

#include "common/frame_timer.h"
#include "common/gl_window.h"
#include "common/match_state.h"
#include "input/key_dispatch.h"
#include "platform/keys.h"
#include "platform/sys_input.h"
#include "render/camera.h"
#include "render/frame.h"
#include "ui/console.h"

// Turns the cursor's offset and the held keys into movement of the camera and the light. Mouse
// look measures the cursor against a fixed capture point, turns the camera and puts the cursor
// back. Vertical turns are also added to pitch, which must change by exactly what the camera is
// given. The key test is passed in as a function, with SysKeyHeld as the usual one.
float pitch = 0.0f;

namespace
{
bool captureFixed = false;
int captureX = 0;
int captureY = 0;

constexpr int KeyOf(char letter)
{
    // Relies on the letter codes running on from Key::A: 'D' gives Key::A + 3.
    return Key::A + (letter - 'A');
}

bool PanelOpen(const CConsole* panel)
{
    return panel != nullptr && panel->state == Open;
}

// A light key moves one coordinate of the light, by the frame's time.
struct LightKey
{
    int key;
    int coordinate; // 0 x, 1 y, 2 z
    float sign;
};

constexpr LightKey LightKeys[] = {
    {KeyOf('T'), 0, -1.0f}, {KeyOf('G'), 0, 1.0f}, {KeyOf('F'), 1, -1.0f},
    {KeyOf('H'), 1, 1.0f},  {KeyOf('R'), 2, 1.0f}, {KeyOf('Y'), 2, -1.0f},
};

void MoveLight(bool (*held)(int))
{
    for (const LightKey& light : LightKeys)
    {
        if (held(light.key))
        {
            // Scaled by the frame's time: a frame of 0.02 s moves the light 0.2 units. Opposite
            // keys held together cancel out.
            lightPosition[light.coordinate] +=
                light.sign * LightUnitsPerSecond * frameTimer.frameSeconds;
        }
    }
}

void FlyCamera(bool (*held)(int))
{
    if (held(KeyOf('A')))
    {
        camera->Strafe(-1.0f);
    }
    if (held(KeyOf('D')))
    {
        camera->Strafe(1.0f);
    }
    if (held(KeyOf('S')))
    {
        camera->MoveForward(-1.0f);
    }
    if (held(KeyOf('W')))
    {
        camera->MoveForward(1.0f);
    }
    if (held(KeyOf('Q')))
    {
        camera->MoveVertical(1.0f);
    }
    if (held(KeyOf('E')))
    {
        camera->MoveVertical(-1.0f);
    }
}
} // namespace

void TurnByCursor(int fromX, int fromY, int cursorX, int cursorY)
{
    camera->Rotate(static_cast<float>(fromX - cursorX) * RadiansPerPixel, false);
    const float delta = static_cast<float>(fromY - cursorY) * RadiansPerPixel;
    // The turn is tested before it is made: at pitch 1.2, a cursor 200 pixels above the capture
    // point asks for 0.2, next is 1.4, and the camera gets only the 0.1 left to the limit.
    const float next = pitch + delta;
    if (next > -PitchLimit && next < PitchLimit)
    {
        camera->Rotate(delta, true);
        pitch = next;
    }
    else if (next > PitchLimit && pitch < PitchLimit)
    {
        camera->Rotate(PitchLimit - pitch, true);
        pitch = PitchLimit;
    }
    else if (next < -PitchLimit && pitch > -PitchLimit)
    {
        camera->Rotate(-PitchLimit - pitch, true);
        pitch = -PitchLimit;
    }
}

void MouseLook()
{
    if (!captureFixed)
    {
        captureX = mainWindow->width / 2;
        captureY = mainWindow->height / 2;
        captureFixed = true;
    }
    int cursorX = 0;
    int cursorY = 0;
    SysGetCursorPos(&cursorX, &cursorY);
    TurnByCursor(captureX, captureY, cursorX, cursorY);
    // Without this the same offset would turn the camera again on the next call.
    SysSetCursorPos(captureX, captureY);
}

void MovementKeysWith(bool (*held)(int))
{
    if (PanelOpen(chatBox) || PanelOpen(console))
    {
        return;
    }
    if (lightKeysOn)
    {
        MoveLight(held);
    }
    if (!screen.cursorFree)
    {
        FlyCamera(held);
    }
}

void MovementKeys()
{
    MovementKeysWith(SysKeyHeld);
}

void ResetCameraInput()
{
    pitch = 0.0f;
    captureFixed = false;
    captureX = 0;
    captureY = 0;
}
