// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/frame_timer.h"

#include "platform/sys_time.h"

// Turns millisecond clock readings into each frame's length in seconds and a frame count published
// about once a second.
CFrameTimer frameTimer;

void CFrameTimer::Update()
{
    Advance(SysMilliseconds());
}

void CFrameTimer::Advance(uint32_t clockNow)
{
    now = clockNow;
    const uint32_t delta = now - lastTime;
    frameCount += 1;
    lastTime = now;
    frameSeconds = static_cast<float>(delta) * 0.001f;
    secondAccumulator = secondAccumulator + frameSeconds;
    if (secondAccumulator >= 1.0f)
    {
        fps = frameCount;
        // The excess is dropped: a count closed at 1.016 seconds is published undivided.
        secondAccumulator = 0.0f;
        frameCount = 0;
    }
}

void CFrameTimer::Reset()
{
    lastTime = SysMilliseconds();
}
