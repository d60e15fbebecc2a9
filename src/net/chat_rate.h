// SPDX-License-Identifier: GPL-3.0-or-later
// How fast the other player's chat may arrive: as fast as a person types and
// submits lines, with a short burst allowed. Lines beyond that are dropped on
// arrival, so a flood of chat cannot fill the chat log or hold the frame.
// Only chat is limited; steps and undos are never dropped for their rate.
#pragma once

#include <cstdint>

// Lines that may arrive at once after a quiet spell, and the sustained rate.
constexpr uint32_t ChatBurstLines = 10;
constexpr uint32_t ChatMillisecondsPerLine = 500;
// A flood has ended once no line was dropped for this long.
constexpr uint32_t ChatFloodQuietMilliseconds = ChatBurstLines * ChatMillisecondsPerLine;

class CChatRate
{
  public:
    // Whether a line arriving at `now` (a millisecond clock that may wrap)
    // is kept. The first call finds the whole burst available.
    bool Allow(uint32_t now);

    // True once per flood: for the first line dropped after a quiet spell
    // of ChatFloodQuietMilliseconds without a drop, so the log gets one line
    // however long the flood lasts, even one that the rate lets a line of
    // through now and then.
    bool FloodStarted() const { return floodStarted; }

    // Forgets every line seen; the next connection starts with a full burst.
    void Reset();

  private:
    // Milliseconds of typing time saved up, at most a burst's worth.
    uint32_t credit = 0;
    uint32_t last = 0;
    bool started = false;
    bool dropped = false; // a line was dropped, at lastDrop
    uint32_t lastDrop = 0;
    bool floodStarted = false;
};
