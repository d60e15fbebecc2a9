// SPDX-License-Identifier: GPL-3.0-or-later
// The frames-per-second text that the commands "fpson" and "fpsoff" switch.
#pragma once

// Whether the frame draws the frames-per-second counter; false at start,
// switched by the commands "fpson" and "fpsoff".
extern bool showFps;

// Draws the frame timer's `fps` followed by " FPS" in the frame-rate font,
// 50 pixels from the left and 50 above the bottom edge of the window, in the
// overlay, with texturing off. Nothing when the font could not be made.
void DrawFrameRate();
