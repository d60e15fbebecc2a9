// SPDX-License-Identifier: GPL-3.0-or-later
// A message log of the test's own for the scope's life, so the lines the
// program logs can be checked; the program's pointer goes back to null when
// the scope ends, also when an assertion ends the test early.
#pragma once

#include "common/log.h"

#include <string>
#include <vector>

struct LogScope
{
    CLog log;
    LogScope() { messageLog = &log; }
    ~LogScope() { messageLog = nullptr; }
    LogScope(const LogScope&) = delete;
    LogScope& operator=(const LogScope&) = delete;

    // Oldest first.
    std::vector<std::string> Lines() const
    {
        std::vector<std::string> out(log.begin(), log.end());
        return {out.rbegin(), out.rend()};
    }
};
