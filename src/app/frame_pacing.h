// SPDX-License-Identifier: GPL-3.0-or-later
// Idle frames: the frame loop draws only when the picture can have changed,
// and otherwise sleeps until the window system has an event or the next
// timed thing is due. A pass of the loop always runs the clock, the waiting
// presses, the network, the computer player and the camera keys; it draws
// when
//   - a message was handled or a window event seen since the last frame,
//   - what the frame shows changed (the match: the board, the turn, the
//     winner, a selection or a move's count; where the animation stands,
//     so that the end of a roll, a sinking or the board's turn is drawn; the
//     screen, the HUD's lines and names, the view, the light, the shading
//     settings, a line in the log or the chat),
//   - something moves: the board's half turn, a roll, a taken piece sinking,
//     a panel sliding, the selector's flash,
//   - or "fpson" asks for continuous frames (for measuring).
// The menu arrow's swing and the selector's drift are slow ambient motion,
// drawn at their own modest rates while the picture keeps changing and for
// AmbientRestSeconds after its last change; then they come to rest (the
// arrow first swings back to where it starts) until the next change, so a
// menu or a position left alone draws nothing at all.
#pragma once

#include <cstdint>

// The longest wait for an event: a bound for anything timed that the wait
// does not know of (a close request by signal is seen after it at latest).
constexpr int MaxIdleWaitMilliseconds = 250;
// The wait while a connection or the computer player is under way: both go
// on only in the loop's passes, not on window-system events.
constexpr int ServiceWaitMilliseconds = 20;
// The ambient motions' frame rates and how long they go on without a change.
constexpr double MenuArrowFramesPerSecond = 20.0;
constexpr double SelectorDriftFramesPerSecond = 5.0;
constexpr double AmbientRestSeconds = 10.0;

enum FrameKind : int32_t
{
    NoFrame,      // nothing changed: the loop waits
    ChangedFrame, // something changed or moves: animations advance by the pass's time
    AmbientFrame, // only the ambient motion is due: it advances by the time since the last frame
};

// Whether and why this pass draws. `passSeconds` is the time since the pass
// before, waits included (it counts how long the picture has stayed the
// same); `secondsSinceFrame` the time since the last frame drawn. Remembers
// what the frame shows when it draws, so call it once per pass and draw when
// it says so.
FrameKind NextFrame(double passSeconds, double secondsSinceFrame);

// After a pass that drew nothing: how long the loop may sleep waiting for an
// event before the next pass is needed anyway, in milliseconds. The next
// ambient frame, a notice running out, a live connection or the computer's
// play bound it; otherwise MaxIdleWaitMilliseconds.
int IdleWaitMilliseconds(double secondsSinceFrame);

// Forgets what the last frame showed, so the next pass draws.
void InvalidateFrame();
