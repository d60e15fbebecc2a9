// SPDX-License-Identifier: GPL-3.0-or-later
// The search for the computer's move: alpha-beta over the legal moves with
// iterative deepening, move ordering (wins, the best move of the last
// iteration and of the transposition table, captures, then the history of
// moves that cut off), and a transposition table keyed by the position's
// hash. It works on its own copy of the match, so it may run on a worker
// thread while the match goes on; with two threads the moves at the root are
// shared between them.
#pragma once

#include "game/move_gen.h"

#include <atomic>
#include <cstdint>

enum class Strength : int32_t
{
    Easy = 0,
    Medium = 1,
    Hard = 2,
};

// When the search stops: after `maxDepth` plies, after about `maxNodes`
// nodes (0: no limit), after `seconds` (0: no limit), or when `cancel` is set,
// whichever comes first. With one thread and no time limit the search is
// deterministic.
struct SearchLimits
{
    int maxDepth = 32;
    uint64_t maxNodes = 0;
    double seconds = 0.0;
    int threads = 1;
};

// The budgets in play: Medium about 0.3 s on one core, Hard about 2 s on two.
// Easy looks one ply ahead and needs none.
SearchLimits PlayLimits(Strength strength);

struct SearchResult
{
    CMove move;
    bool found = false; // false only when the side to move has no legal move
    int depth = 0;      // the deepest iteration completed
    uint64_t nodes = 0;
    int score = 0; // for the side to move, as Evaluate counts
};

// The best move by the search within the limits: that of the deepest
// iteration completed, or of the one under way if it already beat it. A win
// at once is taken at once.
SearchResult SearchMove(const CMatch& match, const SearchLimits& limits,
                        const std::atomic<bool>* cancel = nullptr);

// Easy: one ply ahead. A move that wins at once is always taken; otherwise
// each move's match is evaluated and a random amount of up to
// EasyNoise (from `seed`) is added, so that Easy errs like a beginner in
// quiet positions but never leaves its key to be taken when it can help it.
constexpr int EasyNoise = 90;
SearchResult EasyMove(const CMatch& match, uint32_t seed);

// The move of a strength: Easy by EasyMove, Medium and Hard by SearchMove
// within `limits` (PlayLimits in play, fixed depths in tests).
SearchResult ChooseMove(const CMatch& match, Strength strength, const SearchLimits& limits,
                        uint32_t seed, const std::atomic<bool>* cancel = nullptr);
