// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/log.h"

// Keeps a log bounded by dropping the back line before a new front one goes in: at 50 lines, 49
// remain, then 50.
CLog* messageLog = nullptr;

void CLog::AddLine(const std::string& text)
{
    if (static_cast<int>(lines.size()) >= MaxLogLines)
    {
        lines.pop_back();
    }
    lines.push_front(text);
    if (mirror != nullptr)
    {
        mirror(text);
    }
}

void LogLine(const std::string& text)
{
    if (messageLog != nullptr)
    {
        messageLog->AddLine(text);
    }
}
