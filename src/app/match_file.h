// SPDX-License-Identifier: GPL-3.0-or-later
// A match saved to a file the player names and opened from one: the menus'
// "Save match" and "Open match", the console's `save FILE` and `open FILE`,
// and `--open FILE` (as the desktop entry passes a file). The
// file is a match record (game/match_record.h), written atomically; a
// record that does not read is refused whole with the reader's line and
// column, told to the player, and nothing of it reaches the board. A path
// is only ever opened or written, never run or handed to a shell.
#pragma once

#include "game/match_record.h"

#include <string>

// A relative path names a file in `folder`, the one the program was
// started in (its own working directory is its data folder's). Empty: the
// working directory.
void SetMatchFileFolder(const std::string& folder);

// Writes the match being played (at one computer or over the network) to
// `path`; in the main menu, the saved match its Resume row offers. False,
// with the reason logged, when there is no match or the file cannot be
// written.
bool SaveMatchTo(const std::string& path);

// Reads `path` and starts its match: an unfinished one goes on from its
// last position with the same people and strengths, a finished one is
// shown by OpenFinishedRecord. Refused (false, the reason logged and shown
// in the console) for a damaged record, a file that cannot be read, or
// during a network game.
bool OpenMatchFrom(const std::string& path);

// A finished match that was opened: its final position with the winner
// band, as the record ended, whose Replay then steps through it.
void OpenFinishedRecord(const CMatchRecord& record);

// The chooser's answer, then the same as the console's commands. False
// when the chooser was cancelled or nothing was done.
bool SaveMatchWithChooser();
bool OpenMatchWithChooser();
