// SPDX-License-Identifier: GPL-3.0-or-later
// The replay this run shows: a recorded match looked through in the match
// session, move by move forward and back, or played on by itself at a
// chosen pace. While it runs the session plays neither side here, so no
// key, click or computer of this machine can move a piece: every move is
// the replay's, handed to the session step by step as another instance's
// would be, and the animation shows each as it shows a move in play. A
// move back puts the position before it on the board at rest.
#pragma once

#include "game/match_record.h"
#include "game/match_replay.h"
#include "game/match_session.h"

#include <cstddef>
#include <string>
#include <vector>

// The paces a replay plays at: seconds from one move's end to the next's
// start.
constexpr float ReplayPaces[] = {0.5f, 1.0f, 2.0f, 4.0f};
constexpr int ReplayPaceCount = 4;
constexpr int DefaultReplayPace = 1;

struct CReplayState
{
    bool active = false;
    CMatchReplay replay;
    // The record's people, for playing on from a replayed position.
    std::string names[2];
    SidePlayer playedBy[2] = {Person, Person};
    // How the record says the match ended, and who won.
    MatchEnding ending = MatchEnding::NotFinished;
    int winner = NoWinner;
    // Playing on by itself, `pace` a ReplayPaces index; `waitLeft` seconds
    // until the next move starts once the last has come to rest.
    bool playing = false;
    int pace = DefaultReplayPace;
    float waitLeft = 0.0f;
    // The steps of the move being shown moving, next first.
    std::vector<CCommand> pending;
};

extern CReplayState replayState;

// Begins the replay of the record in matchSession at its starting
// position; false, with nothing changed, when its moves do not replay.
bool BeginReplay(const CMatchRecord& record);

// No replay any more (the session is left as it is).
void EndReplay();

// One move on, shown moving (a move still moving ends at once first), or
// one move back, at rest, each said in the log as "Replay: move 3 of 40"
// (with how the match ended at its end, as ReplayProgressText). False,
// changing nothing, at the end or the start.
bool ReplayForward();
bool ReplayBack();

// Playing on by itself, from the next move; at the end it starts again from
// the beginning. Pausing keeps the position.
void ReplayPlayPause();
// The next pace, round to the first after the last.
void ReplayNextPace();

// Once a pass, before the animation's update: the next step of the move
// being shown goes to the session once the last roll has ended, and while
// playing, the next move starts `pace` seconds after the last roll ended
// (counted by the passes' `seconds`, and only in play: a menu open over the
// board holds it).
void ServiceReplay(float seconds);

// Something of the replay goes on without input: a move under way or
// playing.
bool ReplayBusy();

// The moves shown in the move list and the one that brought the position
// on the board, -1 for none: the replay's while one runs, else the match's.
const std::vector<CRecordedMove>& ListedMoves();
int LatestListedMove();
// The side that made listed move `number` (0-based), by the rules: a side
// left without a move passes, so one side may make two moves in a row.
int ListedSideOf(int number);

// "Replay: move 12 of 40"; at the end of a match given up or agreed drawn,
// which its last position does not show, "Replay: move 40 of 40, Ada
// resigned" or "..., draw agreed".
std::string ReplayProgressText();

// A new run's value.
void ResetReplayState();
