// SPDX-License-Identifier: GPL-3.0-or-later
// A replay's keys and buttons, and the winner screen's way into one. While
// a replay runs they are the only presses that change what the board
// shows: Right and Left (or the Forward and Back buttons) step a move on or
// back, Space plays on by itself or pauses, P changes the pace, Enter plays
// on from the position shown with the record's players and 2 with two
// people here. The camera, the console, the sound, the move list and Esc
// (the in-game menu) keep their meaning; every other key does nothing.
#pragma once

#include "platform/keys.h"

// What the controls start that belongs to app/ (app/replay_start.h),
// connected at start-up (ConnectLayers); a hook left null does nothing.
struct ReplayHooks
{
    void (*replayFinishedMatch)() = nullptr;
    bool (*playOn)(bool recordPlayers) = nullptr;
};

extern ReplayHooks replayHooks;

// The replay keys; also shows and hides the move list (L), in play too.
constexpr int ReplayPaceKey = Key::A + ('P' - 'A');
constexpr int ReplayPeopleKey = Key::Digit0 + 2;
constexpr int MoveListKey = Key::A + ('L' - 'A');
// After a match: R replays it, as the winner band's button does.
constexpr int ReplayKey = Key::A + ('R' - 'A');

// A key in play while a replay runs: true when it was the replay's (or is
// to do nothing there), false when it keeps its meaning in play.
bool ReplayKeyDown(int vk);

// A click in play while a replay runs: true when it was on one of the
// replay's buttons (which then acts).
bool ReplayClick(int x, int y);

// Shows or hides the move list.
void ToggleMoveList();

// The winner band's "Replay".
void ReplayFinished();
