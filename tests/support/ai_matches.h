// SPDX-License-Identifier: GPL-3.0-or-later
// Whole matches between computer players on the match value, without a
// window: each side a function that picks a move, played until a side wins
// or a ply limit, for the strength tests and the benchmark.
#pragma once

#include "ai/search.h"

#include <cstdint>
#include <functional>

// Picks the move of the side to move; `seed` differs from ply to ply.
using MovePicker = std::function<SearchResult(const CMatch& match, uint32_t seed)>;

// A player that picks uniformly among the legal moves.
SearchResult UniformRandomMove(const CMatch& match, uint32_t seed);

// Plays from the starting position with `first` to move; returns the winner,
// or NoWinner when `maxPlies` pass first or the side to move cannot move.
int PlayMatch(const MovePicker& red, const MovePicker& green, int first, uint32_t seed,
              int maxPlies);

// Of `matches` seeded matches between `player` and `opponent`, how many
// `player` wins; it plays red in even matches and green in odd ones, and
// who moves first alternates every two matches. Runs the matches on up to
// `threads` threads; the count does not depend on how many.
int MatchesWon(const MovePicker& player, const MovePicker& opponent, int matches, int maxPlies,
               int threads);
