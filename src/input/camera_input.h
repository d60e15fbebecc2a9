// SPDX-License-Identifier: GPL-3.0-or-later
// The camera's per-frame input: mouse look while the cursor is captured, and
// the held movement keys, which fly the camera (captured cursor only) and,
// with the light keys on, move the light. The frame loop calls them.
#pragma once

// The sum of all vertical turns so far, in radians, kept within
// -PitchLimit..PitchLimit.
extern float pitch;

// Pitch level and the cursor not captured, as at program start.
void ResetCameraInput();

constexpr float PitchLimit = 1.3f;
constexpr float RadiansPerPixel = 1.0f / 1000.0f;
// How fast a held light key moves the light: ten units a second, whatever the
// frame rate, so that a few seconds of a key swing the shadows and the
// highlight visibly across the board.
constexpr float LightUnitsPerSecond = 10.0f;

// Turns the view by the cursor's distance from the capture point (half the
// window's size, fixed on the first call) and puts the cursor back there.
void MouseLook();

// The turn of MouseLook for a cursor read at (cursorX, cursorY), against
// the capture point (captureX, captureY): left and right unlimited, up and
// down clamped so that `pitch` stays within the limit.
void TurnByCursor(int captureX, int captureY, int cursorX, int cursorY);

// Polls the held keys: nothing while the console or the chat box is open;
// T, G, F, H, R, Y move the light while the light keys are on; A, D, S, W,
// Q, E fly the camera while the cursor is captured.
void MovementKeys();

// MovementKeys with the key state given by `held` (a program key code in,
// whether it is held out).
void MovementKeysWith(bool (*held)(int key));
