// SPDX-License-Identifier: GPL-3.0-or-later
// CLog: at most MaxLogLines text lines, newest first. Two live for the whole
// run: the message log (every subsystem writes to it through `messageLog`)
// and the chat log, a member of the match.
#pragma once

#include <list>
#include <string>

constexpr int MaxLogLines = 50;

class CLog
{
  public:
    // Stores a copy of `text` as the newest line; when the log is full the
    // oldest line goes. Never fails, the empty text included.
    void AddLine(const std::string& text);

    // Newest to oldest.
    std::list<std::string>::const_iterator begin() const { return lines.begin(); }
    std::list<std::string>::const_iterator end() const { return lines.end(); }
    int Count() const { return static_cast<int>(lines.size()); }

    // Removes every line; used only by shutdown.
    void RemoveAll() { lines.clear(); }

    // When set, every added line is also handed to it (the message log's
    // copy in a --log-file).
    void (*mirror)(const std::string& text) = nullptr;

  private:
    std::list<std::string> lines;
};

// The message log: owned by the program (app/program.h), made first and
// unbound first at shutdown; this name does not own it. Null outside that
// span.
extern CLog* messageLog;

// Adds a line to the message log when it exists. Code that may run before
// start-up or after shutdown (tests, loaders) logs through this.
void LogLine(const std::string& text);
