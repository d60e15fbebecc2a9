// SPDX-License-Identifier: GPL-3.0-or-later
// CFrameTimer: the frame clock every animation reads. `frameSeconds` is the
// time between the previous frame and this one; `fps` the frames counted in
// the last completed second.
#pragma once

#include <cstdint>

class CFrameTimer
{
  public:
    uint32_t fps = 0;
    uint32_t frameCount = 0;
    uint32_t lastTime = 0;
    uint32_t now = 0;
    float frameSeconds = 0.0f;
    float secondAccumulator = 0.0f;

    // Called once per frame before anything else of the frame; reads the
    // millisecond clock.
    void Update();

    // The arithmetic of Update for a given clock reading. The clock is a
    // 32-bit counter that wraps; unsigned subtraction gives the right small
    // difference across the wrap.
    void Advance(uint32_t clockNow);

    // Forgets the time spent away (a modal dialog, a disabled window), so
    // the next frame does not count it.
    void Reset();
};

extern CFrameTimer frameTimer;
