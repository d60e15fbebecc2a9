// SPDX-License-Identifier: GPL-3.0-or-later
// Small whole files: read one, write one atomically, append lines to one.
#pragma once

#include <cstddef>
#include <string>

enum class SysReadResult
{
    Read,
    Missing,    // no such file
    Unreadable, // it exists but cannot be read, or is not a plain file
    TooLarge,   // longer than the caller's limit
};

// Reads the whole file at `path` into `text` when it holds at most `maxBytes`.
SysReadResult SysReadFile(const std::string& path, size_t maxBytes, std::string* text);

// Creates `directory` and the folders above it that are missing (mode 0700
// for new ones); true when it exists afterwards.
bool SysMakeDirectories(const std::string& directory);

// The first half of an atomic replacement: writes `text` to a new temporary
// file beside `path` and flushes it to the disk. Returns the temporary file's
// path, empty on failure (nothing is left behind then). `path` itself is not
// touched, so a crash from here until SysCommitFile leaves it whole.
std::string SysWriteTemporaryFile(const std::string& path, const std::string& text);

// The second half: renames the temporary file over `path` in one step; on
// failure removes the temporary file and returns false.
bool SysCommitFile(const std::string& temporary, const std::string& path);

// Both halves: `path` holds either its old or its new contents, never a part.
bool SysReplaceFile(const std::string& path, const std::string& text);

// Removes the file at `path`; true when none is there afterwards.
bool SysRemoveFile(const std::string& path);

// Removes the temporary files of replacements of `path` that never got to
// SysCommitFile (the program was killed in between): the files beside it
// named as SysWriteTemporaryFile names them and last changed more than
// `minimumAgeSeconds` ago, so that a replacement still under way in another
// process keeps its own. Returns how many it removed.
int SysRemoveStaleTemporaryFiles(const std::string& path, int minimumAgeSeconds);

// A file that lines are appended to, flushed after each line.
using SysLineFile = void*;

// Opens `path` for appending, creating it (mode 0600) when missing; null on
// failure.
SysLineFile SysOpenLineFile(const std::string& path);
void SysAppendLine(SysLineFile file, const std::string& line);
void SysCloseLineFile(SysLineFile file);
