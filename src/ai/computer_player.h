// SPDX-License-Identifier: GPL-3.0-or-later
// The computer at the board: plays the sides that the match session gives to
// the computer. Its search runs on a worker thread over its own copy of the
// match, so frames never wait for it; its move is then submitted to the
// session as a person's is, a Select and then one Step each time the
// previous roll has ended. A game that ends, closes or changes under it
// cancels the search and drops the move.
#pragma once

#include "ai/search.h"
#include "game/side_player.h"

#include <string>

// One frame of the computer's play, called by the frame loop with the
// frame's duration: starts, polls or cancels the search, and makes the next
// step of a move found. Does nothing for a side a person plays.
void ServiceComputerPlayers(float frameSeconds);

// Whether the computer is searching for `side`'s move (the HUD shows it).
bool ComputerThinking(int side);

// "Easy", "Medium" or "Hard"; empty for a person.
std::string StrengthName(SidePlayer player);

// Whether the computer has something under way that only the frame loop's
// passes carry on: a search to poll, a cancelled one to join, the pause
// before its next selection or step, or a won demonstration's wait for its
// next match. The loop must not sleep long meanwhile.
bool ComputerPlayerBusy();

// "Suggest a move": the move the computer (Medium) would play for the
// person to move here, searched on a worker thread as the computer's own
// moves are, then shown on the board (SuggestionShown) until the position
// changes. Nothing is played. Started also when one is under way or shown
// already; refused when no person is to move here or the move has begun.
enum class SuggestionAnswer
{
    Started,
    NotYourTurn,
    MoveBegun,
};
SuggestionAnswer RequestSuggestion();

// Whether a suggestion's search runs.
bool SuggestionPending();

// The suggestion for the position on the board, if one was found for it:
// true and `move` (when not null) set.
bool SuggestionShown(CMove* move);

// Cancels any search and waits for its thread to end (it ends within a few
// hundred nodes); drops the move under way. At shutdown, and by tests.
void StopComputerPlayers();

// StopComputerPlayers, then the seed and the strengths' limits back to a new
// run's; part of resetting the program's state.
void ResetComputerPlayers();

// Whether a demonstration is running: a match at one computer with the
// computer on both sides.
bool DemonstrationRunning();

// A demonstration that has been won shows its winner for this long, then a
// new match begins, until a key or a click returns to the menu.
constexpr float DemonstrationRestartSeconds = 10.0f;

// The whole seconds, rounded up, before a won demonstration starts its next
// match; 0 when no demonstration is waiting so.
int DemonstrationSecondsLeft();

// True once when a won demonstration's wait has run out (the frame loop then
// starts the next match); the wait begins again with the next win.
bool TakeDemonstrationRestart();

// Fixes the seed of Easy's choices from here on (tests); play seeds from the
// system's random device.
void SeedComputerPlayers(uint32_t seed);

// The limits each strength searches with in play; tests may set fixed depths.
void SetComputerLimits(Strength strength, const SearchLimits& limits);

// At the normal pace, a person's pause before the computer selects its
// piece, and between the selection and its first step, so that the move can
// be followed.
constexpr float ComputerPauseSeconds = 0.35f;
// At the fast pace (settings.computerPace): a short look at the selection,
// and its first step at once. The rolls keep their speed at either pace.
constexpr float FastSelectPauseSeconds = 0.1f;
constexpr float FastStepPauseSeconds = 0.0f;
