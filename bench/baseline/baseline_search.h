// SPDX-License-Identifier: GPL-3.0-or-later
// A frozen copy of the computer's search as it stood before make/unmake,
// the quiescence search and the shared-table second thread: alpha-beta with
// iterative deepening over copies of the match, the moves at the root split
// between the threads, and the evaluation with threat terms. The strength
// benchmark plays the search of today against it; nothing in the program
// uses it, and it must not change.
#pragma once

#include "ai/search.h"

#include <atomic>

namespace baseline
{
// As SearchMove was: the same limits, the same result.
SearchResult SearchMove(const CMatch& match, const SearchLimits& limits,
                        const std::atomic<bool>* cancel = nullptr);

// As Evaluate was.
int Evaluate(const CMatch& match);
} // namespace baseline
