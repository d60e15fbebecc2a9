// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/log.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// Checks that the log yields its lines newest first, drops the oldest past its limit, stores long
// lines whole and may be absent when LogLine runs. The tests compare through this copy.
std::vector<std::string> Lines(const CLog& log)
{
    return std::vector<std::string>(log.begin(), log.end());
}
} // namespace

TEST(Log, NewestFirst)
{
    CLog log;
    log.AddLine("one");
    log.AddLine("");
    log.AddLine("three");
    EXPECT_EQ(Lines(log), (std::vector<std::string>{"three", "", "one"}));
}

TEST(Log, KeepsTheLastFiftyLines)
{
    CLog log;
    for (int i = 0; i < 49; ++i)
    {
        log.AddLine(std::to_string(i));
    }
    // The fiftieth line still fits, so "0" stays oldest; the fifty-first pushes it out, leaving
    // "50" down to "1".
    log.AddLine("49");
    EXPECT_EQ(log.Count(), 50);
    EXPECT_EQ(Lines(log).back(), "0");
    log.AddLine("50");
    EXPECT_EQ(log.Count(), MaxLogLines);
    EXPECT_EQ(Lines(log).front(), "50");
    EXPECT_EQ(Lines(log).back(), "1");
}

TEST(Log, LongLineStoredWhole)
{
    CLog log;
    const std::string longLine(10000, 'x');
    log.AddLine(longLine);
    EXPECT_EQ(Lines(log).front(), longLine);
}

TEST(Log, LogLineWithoutMessageLogIsHarmless)
{
    messageLog = nullptr;
    LogLine("nobody listens");
    CLog log;
    messageLog = &log;
    LogLine("heard");
    // Cleared while the local log still exists, or the global would dangle into later tests.
    messageLog = nullptr;
    EXPECT_EQ(Lines(log), (std::vector<std::string>{"heard"}));
}
