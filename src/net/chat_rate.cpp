// SPDX-License-Identifier: GPL-3.0-or-later
#include "net/chat_rate.h"

namespace
{
constexpr uint32_t FullCredit = ChatBurstLines * ChatMillisecondsPerLine;
} // namespace

bool CChatRate::Allow(uint32_t now)
{
    if (!started)
    {
        started = true;
        credit = FullCredit;
    }
    else
    {
        // Unsigned difference: right across the clock's wrap.
        const uint32_t elapsed = now - last;
        // Compared with the room left, so that credit + elapsed cannot overflow after a long
        // silence: with 4800 saved, 300 ms more gives 5000, not 5100.
        credit = elapsed >= FullCredit - credit ? FullCredit : credit + elapsed;
    }
    last = now;
    const bool kept = credit >= ChatMillisecondsPerLine;
    if (kept)
    {
        credit -= ChatMillisecondsPerLine;
    }
    // Worked out before dropped and lastDrop are updated below; after them the quiet time would
    // read as zero and no flood would be reported.
    floodStarted = !kept && (!dropped || now - lastDrop >= ChatFloodQuietMilliseconds);
    if (!kept)
    {
        dropped = true;
        lastDrop = now;
    }
    return kept;
}

void CChatRate::Reset()
{
    *this = CChatRate();
}
