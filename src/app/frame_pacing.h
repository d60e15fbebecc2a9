// Idle frames: the frame loop draws only when the picture can have changed.
// A pass of the loop always runs the clock, the waiting presses, the network
// and the camera keys; it draws when
//   - a message was handled or a window event seen since the last frame,
//   - what the frame shows changed (the board, the turn, the winner, the
//     screen, a selection or a move's count, the view, the light, the
//     shading settings, a line in the log or the chat, a notice),
//   - something moves: the board's half turn, a roll, a panel sliding, the
//     selector's flash,
//   - or "fpson" asks for continuous frames (for measuring).
// The menu arrow's swing and the selector's drift are slow ambient motion,
// drawn AmbientFramesPerSecond times a second. Otherwise the loop sleeps
// until the window system has an event, at most IdleWaitMilliseconds.
#pragma once

#include <cstdint>

constexpr int IdleWaitMilliseconds = 10;
constexpr double AmbientFramesPerSecond = 10.0;

enum FrameKind : int32_t
{
    NoFrame,      // nothing changed: the loop waits
    ChangedFrame, // something changed or moves: animations advance by the pass's time
    AmbientFrame, // only the ambient motion is due: it advances by the time since the last frame
};

// Whether and why this pass draws; `secondsSinceFrame` is the time since the
// last frame drawn. Remembers what the frame shows when it draws, so call it
// once per pass and draw when it says so.
FrameKind NextFrame(double secondsSinceFrame);

// Forgets what the last frame showed, so the next pass draws.
void InvalidateFrame();
