// The frames-per-second text that the commands "fpson" and "fpsoff" switch.
#pragma once

// Draws the frame timer's `fps` followed by " FPS" in the frame-rate font,
// 50 pixels from the left and 50 above the bottom edge of the window, in the
// overlay, with texturing off. Nothing when the font could not be made.
void DrawFrameRate();
