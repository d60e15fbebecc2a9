// SPDX-License-Identifier: GPL-3.0-or-later
// Arrow presses made while the selected die still rolls. The rules take a
// step only from a die at rest, so a press during a roll waits here and is
// played when the roll has ended, one after another, up to the steps the
// move has left. A refused press (now or when its turn comes) shows its
// reason and drops what waits behind it.
#pragma once

#include "common/types.h"

#include <cstddef>

// One arrow press in the mover's own view: a step at once when the die is at
// rest and nothing waits, otherwise queued behind the presses waiting.
void PressStep(StepDir dir);

// Plays the oldest waiting press once the selected die is at rest; called
// by the frame loop every frame. A move that has ended (no selection) drops
// what waits.
void PlayWaitingPresses();

// Forgets every waiting press (Delete, a new game, a closed game).
void ClearWaitingPresses();

// How many presses wait.
size_t WaitingPresses();
