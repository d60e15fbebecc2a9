// SPDX-License-Identifier: GPL-3.0-or-later
// Strength in whole matches, printed with the 95 % (Wilson) interval of the
// share won: today's Hard against the frozen search it replaced, at the same
// time per move, and Medium against Easy in their play budgets. Each pair of
// matches opens with the same two seeded random moves, once with each
// colour, so neither side gets the better opening more often; an opening
// that leaves a key to be won at once is drawn again. Matches run
// side by side; a match still going after the ply limit is a draw.
//
//   build/bench/strength_bench [matches] [seconds per move] [threads per search]
//                              [matches at once] [hard|medium|both|threads] [depth]
//
// (defaults 200, 0.05, 1, 4, both; a depth above 0 stands for the time;
// `threads` plays Hard on the threads given against Hard on one).
#include "ai/search.h"
#include "baseline/baseline_search.h"

#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace
{
constexpr int MaxPlies = 400;
constexpr int OpeningPlies = 2;

using Picker = std::function<SearchResult(const CMatch&, uint32_t seed)>;

// A uniformly random legal move, or none.
bool RandomMove(const CMatch& match, std::mt19937& random, CMove* move)
{
    CMoveList list;
    GenerateMoves(match, &list);
    if (list.count == 0)
    {
        return false;
    }
    *move = list.moves[std::uniform_int_distribution<int>(0, list.count - 1)(random)];
    return true;
}

// Whether the side to move can win with its next move.
bool CanWinAtOnce(const CMatch& match)
{
    CMoveList list;
    GenerateMoves(match, &list);
    for (int i = 0; i < list.count; ++i)
    {
        if (list.moves[i].wins)
        {
            return true;
        }
    }
    return false;
}

// OpeningPlies random moves from the start with red to move, drawn again
// until neither side has left its key to be won at once: an opening that
// decides the match says nothing of the players.
CMatch Opening(uint32_t seed)
{
    std::mt19937 random(seed);
    for (;;)
    {
        CMatch match = CMatch::Starting(RedSide);
        bool sound = true;
        for (int ply = 0; ply < OpeningPlies && sound; ++ply)
        {
            CMove move;
            sound = RandomMove(match, random, &move) && !move.wins;
            if (sound)
            {
                match.Play(move);
            }
        }
        if (sound && !CanWinAtOnce(match))
        {
            return match;
        }
    }
}

// The winner of one match, NoWinner for a draw; `player` is red when
// `playerSide` is RedSide. The opening is random from `seed`.
int PlayOne(const Picker& player, const Picker& opponent, int playerSide, uint32_t seed)
{
    CMatch match = Opening(seed);
    for (int ply = 0; ply < MaxPlies && !match.IsOver(); ++ply)
    {
        const Picker& mover = match.SideToMove() == playerSide ? player : opponent;
        const SearchResult result = mover(match, seed * 7919u + static_cast<uint32_t>(ply));
        if (!result.found)
        {
            return 1 - match.SideToMove(); // a side that cannot move has lost
        }
        match.Play(result.move);
    }
    return match.Winner();
}

struct Tally
{
    std::atomic<int> won{0};
    std::atomic<int> lost{0};
    std::atomic<int> drawn{0};
};

void PlayAll(const Picker& player, const Picker& opponent, int matches, int atOnce, Tally* tally)
{
    std::atomic<int> next{0};
    auto work = [&]
    {
        for (int m = next++; m < matches; m = next++)
        {
            const int playerSide = m % 2;
            const int winner =
                PlayOne(player, opponent, playerSide, static_cast<uint32_t>(m / 2 + 1));
            if (winner == playerSide)
            {
                ++tally->won;
            }
            else if (winner == NoWinner)
            {
                ++tally->drawn;
            }
            else
            {
                ++tally->lost;
            }
        }
    };
    std::vector<std::thread> pool;
    for (int t = 1; t < atOnce; ++t)
    {
        pool.emplace_back(work);
    }
    work();
    for (std::thread& thread : pool)
    {
        thread.join();
    }
}

// The Wilson score interval at 95 % for `won` of `total`.
void Wilson(int won, int total, double* low, double* high)
{
    const double z = 1.959964;
    const double n = total;
    const double p = won / n;
    const double centre = (p + z * z / (2 * n)) / (1 + z * z / n);
    const double half = z * std::sqrt(p * (1 - p) / n + z * z / (4 * n * n)) / (1 + z * z / n);
    *low = centre - half;
    *high = centre + half;
}

void Report(const char* name, const Tally& tally)
{
    const int total = tally.won + tally.lost + tally.drawn;
    double low = 0;
    double high = 0;
    Wilson(tally.won, total, &low, &high);
    std::printf("%-40s won %d, lost %d, drawn %d of %d: %.1f %% (95 %% interval %.1f-%.1f %%)\n",
                name, tally.won.load(), tally.lost.load(), tally.drawn.load(), total,
                100.0 * tally.won / total, 100.0 * low, 100.0 * high);
    std::fflush(stdout);
}
} // namespace

int main(int argc, char** argv)
{
    const int matches = argc > 1 ? std::atoi(argv[1]) : 200;
    const double seconds = argc > 2 ? std::atof(argv[2]) : 0.05;
    const int threads = argc > 3 ? std::atoi(argv[3]) : 1;
    const int atOnce = argc > 4 ? std::atoi(argv[4]) : 4;
    const std::string pairings = argc > 5 ? argv[5] : "both";
    const int depth = argc > 6 ? std::atoi(argv[6]) : 0;
    SearchLimits limits;
    limits.maxDepth = depth > 0 ? depth : 64;
    limits.seconds = depth > 0 ? 0.0 : seconds;
    limits.threads = threads;
    std::printf("%d matches, %.3f s a move, %d thread%s a search, %d matches at once\n", matches,
                seconds, threads, threads == 1 ? "" : "s", atOnce);

    const Picker hard = [&](const CMatch& match, uint32_t seed)
    { return ChooseMove(match, Strength::Hard, limits, seed); };
    const Picker frozen = [&](const CMatch& match, uint32_t)
    { return baseline::SearchMove(match, limits); };
    if (pairings == "threads")
    {
        SearchLimits one = limits;
        one.threads = 1;
        const Picker single = [one](const CMatch& match, uint32_t seed)
        { return ChooseMove(match, Strength::Hard, one, seed); };
        Tally threadTally;
        PlayAll(hard, single, matches, atOnce, &threadTally);
        Report("Hard against itself on one thread", threadTally);
        return 0;
    }
    if (pairings != "medium")
    {
        Tally hardTally;
        PlayAll(hard, frozen, matches, atOnce, &hardTally);
        Report("Hard against the frozen Hard", hardTally);
    }
    if (pairings == "hard")
    {
        return 0;
    }

    const Picker medium = [](const CMatch& match, uint32_t seed)
    { return ChooseMove(match, Strength::Medium, PlayLimits(Strength::Medium), seed); };
    const Picker easy = [](const CMatch& match, uint32_t seed)
    { return ChooseMove(match, Strength::Easy, PlayLimits(Strength::Easy), seed); };
    Tally mediumTally;
    PlayAll(medium, easy, matches, atOnce, &mediumTally);
    Report("Medium (play budget) against Easy", mediumTally);
    return 0;
}
