// SPDX-License-Identifier: GPL-3.0-or-later
// The arrow keys' and Delete's road to the match: each press becomes a
// command of the person at this machine, submitted to matchSession (which
// sends what it accepts on to the other instance). A step waits for the
// roll of the step before it, as a die still rolling cannot step: a press
// during a roll waits here and is played when the roll has ended, one after
// another, up to the steps the move has left. A refused press (now or when
// its turn comes) shows its reason and drops what waits behind it.
#pragma once

#include "common/types.h"

#include <cstddef>

// One arrow press in the mover's own view: a step of the side to move's
// selected piece at once when no roll is under way and nothing waits,
// otherwise queued behind the presses waiting.
void PressStep(StepDir dir);

// Delete: forgets what waits, then takes back the latest step of the move
// when the session allows it (no roll under way, a step made); a refusal
// says nothing.
// A Delete that takes nothing back says so (NothingToUndoText), and one
// refused otherwise says why, unless it dropped presses that waited.
void PressUndo();

// Plays the oldest waiting press once no roll is under way; called by the
// frame loop every frame. A move that has ended (no selection) or a match
// that is over drops what waits.
void PlayWaitingPresses();

// Forgets every waiting press (a new game, a closed game).
void ClearWaitingPresses();

// How many presses wait.
size_t WaitingPresses();
