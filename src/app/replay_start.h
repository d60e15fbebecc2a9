// SPDX-License-Identifier: GPL-3.0-or-later
// Starting a replay and leaving it: a finished record (opened from a file,
// the last finished match's, or the match just won) is shown from its
// starting position with its players' names, a game running until then
// closed first; and any position of it becomes a new match, played on with
// the record's people and computer strengths or by two people here.
#pragma once

#include "game/match_record.h"

#include <string>

// Closes a game running, then shows the record's match at its starting
// position, ready to be stepped through (common/replay_state.h). The
// record's names stand in the settings until the replay closes, as a
// network match's other player's do. False, with nothing changed, when its
// moves do not replay (a record read by ReadMatchRecord always does).
bool StartReplay(const CMatchRecord& record);

// Reads the record at `path` strictly and starts its replay; an empty path
// means the last finished match's. Says in the log what it did, or why not.
bool StartReplayOfFile(const std::string& path);

// The winner screen's "Replay": the match just finished, from its start.
void ReplayFinishedMatch();

// "Play on from here": the position shown becomes a new match at this
// computer, after the moves that led to it, with the record's people and
// computer strengths (`recordPlayers`) or two people here; it is saved as
// it is played from then on. A position already won cannot be played on
// (the player is told so) and false is returned.
bool PlayOnFromReplay(bool recordPlayers);
