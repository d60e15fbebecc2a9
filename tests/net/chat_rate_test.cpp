// SPDX-License-Identifier: GPL-3.0-or-later
// The other player's chat rate: a burst, then as fast as a person types.
#include "net/chat_rate.h"

#include <gtest/gtest.h>

namespace
{
struct Arrival
{
    uint32_t at; // milliseconds
    bool kept;
    bool floodStarted;
};

void Expect(CChatRate& rate, const std::vector<Arrival>& arrivals, uint32_t clockStart)
{
    for (size_t i = 0; i < arrivals.size(); ++i)
    {
        const Arrival& a = arrivals[i];
        EXPECT_EQ(rate.Allow(clockStart + a.at), a.kept) << "line " << i << " at " << a.at;
        EXPECT_EQ(rate.FloodStarted(), a.floodStarted) << "line " << i << " at " << a.at;
    }
}
} // namespace

TEST(ChatRate, ABurstThenOneLinePerIntervalAndOneFloodSignal)
{
    std::vector<Arrival> arrivals;
    for (uint32_t i = 0; i < ChatBurstLines; ++i)
    {
        arrivals.push_back({0, true, false});
    }
    const uint32_t step = ChatMillisecondsPerLine;
    const std::vector<Arrival> tail = {
        {1, false, true},  // the flood begins: signalled once
        {2, false, false}, // still the same flood
        {step - 1, false, false},
        {step + 1, true, false},  // a line's worth of time has passed
        {step + 2, false, false}, // the same flood, though a line got through
        {2 * step + 1, true, false},
        {2 * step + 2, false, false},
        // A long pause fills the burst again, but never beyond it.
        {100 * step, true, false},
    };
    arrivals.insert(arrivals.end(), tail.begin(), tail.end());
    for (uint32_t i = 1; i < ChatBurstLines; ++i)
    {
        arrivals.push_back({100 * step, true, false});
    }
    arrivals.push_back({100 * step, false, true});

    // The same story with a clock that wraps in the middle of it.
    for (const uint32_t clockStart : {0u, 0xFFFFFFFFu - 3 * step})
    {
        CChatRate rate;
        Expect(rate, arrivals, clockStart);
    }
}

TEST(ChatRate, ResetGivesTheNextConnectionAFullBurst)
{
    CChatRate rate;
    for (uint32_t i = 0; i <= ChatBurstLines; ++i)
    {
        rate.Allow(7);
    }
    ASSERT_FALSE(rate.Allow(7));
    rate.Reset();
    for (uint32_t i = 0; i < ChatBurstLines; ++i)
    {
        EXPECT_TRUE(rate.Allow(7)) << i;
    }
}

// A flood that lasts a minute, ten lines a second: the rate lets one line
// in twice a second, and the log is told of the flood once.
TEST(ChatRate, AMinuteLongFloodIsSignalledOnce)
{
    CChatRate rate;
    int signals = 0;
    int kept = 0;
    for (uint32_t at = 0; at < 60000; at += 100)
    {
        kept += rate.Allow(at) ? 1 : 0;
        signals += rate.FloodStarted() ? 1 : 0;
    }
    EXPECT_EQ(signals, 1);
    EXPECT_LE(kept, static_cast<int>(ChatBurstLines + 60000 / ChatMillisecondsPerLine));
}
