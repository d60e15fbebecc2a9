// SPDX-License-Identifier: GPL-3.0-or-later
// The match at one computer, kept on the disk as it is played: after every
// whole move its record (game/match_record.h) replaces the saved match in
// $XDG_DATA_HOME/valdoran3d/ (~/.local/share/valdoran3d/ by default), in one
// atomic step, so that a quit, a crash or a power cut loses at most the move
// under way. A finished match is kept as the last match's record instead and
// is not offered for resume. Network games are not saved: their other half
// lives on the other machine.
#pragma once

#include "game/match_record.h"

#include <string>

// The saved match under way, and the last finished match; empty when no
// data folder is known.
std::string SavedMatchPath();
std::string LastMatchPath();

// A new match begins: its date is now, and nothing of it is saved before
// its first move.
void BeginMatchRecord();

// A match taken up from `record` (resumed or opened) goes on under its
// date; a finished one is not written again.
void ContinueMatchRecord(const CMatchRecord& record);

// The record of the match being played: names, who plays, its moves and
// how it stands.
CMatchRecord CurrentMatchRecord();

// Back to a new run's state: no match begun, nothing named in the log.
void ForgetMatchRecord();

// Called once a pass: writes the record when a move ended since the last
// write. True when it wrote. Never during a replay.
bool AutosaveMatch();

// The saved match when there is one to resume: read strictly, not
// finished, at least one move made. False otherwise (a damaged file is
// named in the log once and left as it is).
bool FindResumableMatch(CMatchRecord* record);

// "Player1 against Computer (Medium)": the people by name, a side the
// computer played by its strength; the words every line about a record
// names its players with.
std::string RecordPlayersText(const CMatchRecord& record);

// "Resume: Player1 against Computer (Medium), move 14": the people by name,
// a side the computer played by its strength, and the number of the move
// to be made next.
std::string ResumeLabel(const CMatchRecord& record);

// Starts the saved match from where it was left, with the same people and
// strengths and the same side first; false (and nothing started) when there
// is none to resume.
bool ResumeSavedMatch();

// The main menu's resume row: labelled from the saved match when there is
// one to resume, else gone; the menu's selection follows. Called at
// start-up and whenever a game closes.
void RefreshResumeEntry();

// The row chosen: resumes, or when the saved match has gone meanwhile,
// takes the row away.
void ResumeFromMenu();
