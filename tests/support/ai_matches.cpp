// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/ai_matches.h"

#include <atomic>
#include <random>
#include <thread>
#include <vector>

// Plays matches between move pickers and counts wins. MatchesWon hands match numbers to its
// threads, and PlayMatch asks the side to move's picker for each ply until the match ends. Seeds
// derive from match and ply alone, so thread scheduling cannot alter them.
SearchResult UniformRandomMove(const CMatch& match, uint32_t seed)
{
    SearchResult result;
    CMoveList list;
    GenerateMoves(match, &list);
    if (list.count == 0)
    {
        return result;
    }
    std::mt19937 random(seed);
    // Both bounds are inclusive, so an empty list would give the invalid range 0 to -1; the return
    // above prevents that.
    result.move = list.moves[std::uniform_int_distribution<int>(0, list.count - 1)(random)];
    result.found = true;
    return result;
}

int PlayMatch(const MovePicker& red, const MovePicker& green, int first, uint32_t seed,
              int maxPlies)
{
    CMatch match = CMatch::Starting(first);
    for (int ply = 0; ply < maxPlies && !match.IsOver(); ++ply)
    {
        const MovePicker& mover = match.SideToMove() == RedSide ? red : green;
        // Seed 1 gives 7919, 7920 and on, seed 2 starts at 15838; unsigned overflow wraps
        // harmlessly.
        const SearchResult result = mover(match, seed * 7919u + static_cast<uint32_t>(ply));
        if (!result.found)
        {
            return NoWinner;
        }
        match.Play(result.move);
    }
    return match.Winner();
}

int MatchesWon(const MovePicker& player, const MovePicker& opponent, int matches, int maxPlies,
               int threads)
{
    std::atomic<int> next{0};
    std::atomic<int> won{0};
    auto work = [&]
    {
        // The atomic increment gives each number to one thread; the pickers are shared, so they
        // must bear concurrent calls.
        for (int m = next++; m < matches; m = next++)
        {
            // Matches 0 to 3 give side 0, 1, 0, 1 and first 0, 0, 1, 1, covering every pairing.
            const int side = m % 2;
            const int first = (m / 2) % 2;
            const MovePicker& red = side == RedSide ? player : opponent;
            const MovePicker& green = side == RedSide ? opponent : player;
            if (PlayMatch(red, green, first, static_cast<uint32_t>(m + 1), maxPlies) == side)
            {
                ++won;
            }
        }
    };
    std::vector<std::thread> pool;
    // Counts from 1 because the calling thread works too.
    for (int t = 1; t < threads; ++t)
    {
        pool.emplace_back(work);
    }
    work();
    for (std::thread& thread : pool)
    {
        thread.join();
    }
    return won.load();
}
