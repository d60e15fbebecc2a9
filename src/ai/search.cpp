// SPDX-License-Identifier: GPL-3.0-or-later
#include "ai/search.h"

#include "ai/evaluation.h"

#include <algorithm>
#include <chrono>
#include <memory>
#include <mutex>
#include <random>
#include <thread>
#include <vector>

namespace
{
using Clock = std::chrono::steady_clock;

constexpr int Infinity = WinScore + 1;
constexpr uint64_t StopCheckNodes = 256;         // nodes between looks at the clock
constexpr size_t TableEntries = size_t{1} << 17; // 2 MB, shared by the threads
constexpr double MediumSeconds = 0.3;
constexpr double HardSeconds = 2.0;
constexpr int HardThreads = 2;

enum Bound : uint8_t
{
    NoEntry = 0,
    Exact = 1,
    Lower = 2, // the score is at least this (a cut-off)
    Upper = 3, // the score is at most this (no move reached alpha)
};

// A move as 16 bits: piece index, the two directions, the two lengths.
// Never 0 for a move (its first direction is 1 to 4); 0 stands for none.
uint16_t PackMove(const CMove& move)
{
    return static_cast<uint16_t>(move.index | move.first << 4 | move.second << 7 |
                                 move.firstLength << 10 | move.secondLength << 13);
}

// One entry of the transposition table that the threads of a search share:
// the data word (score, depth, bound, best move) and the position's hash
// mixed with it, so that a slot read while another thread writes it reads as
// no entry rather than as a wrong one.
struct TableSlot
{
    std::atomic<uint64_t> check{0};
    std::atomic<uint64_t> data{0};
};

struct TableEntry
{
    int32_t score = 0;
    int depth = 0;
    Bound bound = NoEntry;
    uint16_t best = 0;
};

uint64_t PackEntry(const TableEntry& entry)
{
    return uint64_t{static_cast<uint32_t>(entry.score)} |
           uint64_t{static_cast<uint8_t>(entry.depth)} << 32 | uint64_t{entry.bound} << 40 |
           uint64_t{entry.best} << 48;
}

// The entry for the hash, or one with bound NoEntry.
TableEntry Probe(const TableSlot& slot, uint64_t hash)
{
    const uint64_t data = slot.data.load(std::memory_order_relaxed);
    const uint64_t check = slot.check.load(std::memory_order_relaxed);
    TableEntry entry;
    if (data == 0 || (check ^ data) != hash)
    {
        return entry;
    }
    entry.score = static_cast<int32_t>(static_cast<uint32_t>(data));
    entry.depth = static_cast<int>((data >> 32) & 0xFF);
    entry.bound = static_cast<Bound>((data >> 40) & 0x3);
    entry.best = static_cast<uint16_t>(data >> 48);
    return entry;
}

void Store(TableSlot& slot, uint64_t hash, const TableEntry& entry)
{
    const uint64_t data = PackEntry(entry);
    slot.data.store(data, std::memory_order_relaxed);
    slot.check.store(hash ^ data, std::memory_order_relaxed);
}

// The match after the side to move makes `move`: every node of the search
// is a copy of its parent with one move played.
CMatch Played(const CMatch& match, const CMove& move)
{
    CMatch next = match;
    next.Play(move);
    return next;
}

// Win scores count plies from the root; in the table they count from the
// position stored, so a transposition found at another ply reads right.
int ToTable(int score, int ply)
{
    return score > WinThreshold ? score + ply : score < -WinThreshold ? score - ply : score;
}
int FromTable(int score, int ply)
{
    return score > WinThreshold ? score - ply : score < -WinThreshold ? score + ply : score;
}

// The shared state of one search: the limits, the stop flag and the nodes
// of every thread.
struct SearchControl
{
    SearchLimits limits;
    const std::atomic<bool>* cancel = nullptr;
    Clock::time_point deadline;
    std::atomic<bool> stop{false};
    std::atomic<uint64_t> nodes{0};
    std::unique_ptr<TableSlot[]> table{new TableSlot[TableEntries]};

    TableSlot& Slot(uint64_t hash) { return table[hash & (TableEntries - 1)]; }
};

// One thread's search: its own history of cut-offs; the table is shared.
class Searcher
{
  public:
    explicit Searcher(SearchControl& control) : control(control) {}

    // The move list of the node at `ply`, kept for the whole search so that
    // no node clears a fresh one; a list's place never moves while the
    // nodes below it use theirs.
    CMoveList& ListAt(int ply)
    {
        while (static_cast<int>(lists.size()) <= ply)
        {
            lists.push_back(std::make_unique<CMoveList>());
        }
        CMoveList& list = *lists[ply];
        list.count = 0;
        return list;
    }

    int Negamax(const CMatch& match, int depth, int alpha, int beta, int ply);
    // `first` (packed, 0 for none) goes first.
    void OrderMoves(const CMatch& match, CMoveList& list, uint16_t first);
    bool Stopped() const { return control.stop.load(std::memory_order_relaxed); }
    void CountNode();
    void FlushNodes();

  private:
    SearchControl& control;
    int history[2][PiecesPerSide][BoardSquares] = {};
    uint64_t localNodes = 0;
    std::vector<std::unique_ptr<CMoveList>> lists;

    int Leaf(const CMatch& match, int ply) const;
};

void Searcher::FlushNodes()
{
    control.nodes.fetch_add(localNodes, std::memory_order_relaxed);
    localNodes = 0;
}

void Searcher::CountNode()
{
    if (++localNodes < StopCheckNodes)
    {
        return;
    }
    FlushNodes();
    const SearchLimits& limits = control.limits;
    const bool cancelled = control.cancel != nullptr && control.cancel->load();
    const bool outOfNodes = limits.maxNodes != 0 && control.nodes.load() >= limits.maxNodes;
    const bool outOfTime = limits.seconds > 0.0 && Clock::now() >= control.deadline;
    if (cancelled || outOfNodes || outOfTime)
    {
        control.stop.store(true);
    }
}

int Searcher::Leaf(const CMatch& match, int ply) const
{
    const int score = Evaluate(match);
    return FromTable(score, ply);
}

void Searcher::OrderMoves(const CMatch& match, CMoveList& list, uint16_t first)
{
    const int side = match.SideToMove();
    int keys[MaxMoves];
    for (int i = 0; i < list.count; ++i)
    {
        const CMove& move = list.moves[i];
        int key = history[side][move.index][move.to];
        if (move.captures)
        {
            key += 1 << 24;
        }
        if (move.wins)
        {
            key += 1 << 28;
        }
        if (first != 0 && PackMove(move) == first)
        {
            key = 1 << 30;
        }
        keys[i] = key;
    }
    // Insertion sort, largest key first: the lists are short and mostly
    // ordered by piece already.
    for (int i = 1; i < list.count; ++i)
    {
        const CMove move = list.moves[i];
        const int key = keys[i];
        int j = i - 1;
        while (j >= 0 && keys[j] < key)
        {
            list.moves[j + 1] = list.moves[j];
            keys[j + 1] = keys[j];
            --j;
        }
        list.moves[j + 1] = move;
        keys[j + 1] = key;
    }
}

int Searcher::Negamax(const CMatch& match, int depth, int alpha, int beta, int ply)
{
    CountNode();
    if (Stopped())
    {
        return 0;
    }
    if (depth <= 0)
    {
        return Leaf(match, ply);
    }
    const uint64_t hash = match.Hash();
    TableSlot& slot = control.Slot(hash);
    const TableEntry entry = Probe(slot, hash);
    if (entry.bound != NoEntry)
    {
        const int stored = FromTable(entry.score, ply);
        if (entry.depth >= depth &&
            (entry.bound == Exact || (entry.bound == Lower && stored >= beta) ||
             (entry.bound == Upper && stored <= alpha)))
        {
            return stored;
        }
    }
    CMoveList& list = ListAt(ply);
    GenerateMoves(match, &list);
    if (list.count == 0)
    {
        return -WinScore + ply; // a side that cannot move has lost the game
    }
    OrderMoves(match, list, entry.best);

    const int originalAlpha = alpha;
    int best = -Infinity;
    CMove bestMove = list.moves[0];
    for (int i = 0; i < list.count; ++i)
    {
        const CMove& move = list.moves[i];
        const int score = move.wins
                              ? WinScore - ply - 1
                              : -Negamax(Played(match, move), depth - 1, -beta, -alpha, ply + 1);
        if (Stopped())
        {
            return 0;
        }
        if (score > best)
        {
            best = score;
            bestMove = move;
        }
        if (score > alpha)
        {
            alpha = score;
        }
        if (alpha >= beta)
        {
            if (!move.captures)
            {
                history[match.SideToMove()][move.index][move.to] += depth * depth;
            }
            break;
        }
    }
    TableEntry stored;
    stored.best = PackMove(bestMove);
    stored.score = ToTable(best, ply);
    stored.depth = depth;
    stored.bound = best >= beta ? Lower : best <= originalAlpha ? Upper : Exact;
    Store(slot, hash, stored);
    return best;
}

// The root's moves and the best found so far in the iteration, shared by the
// threads of a search.
struct RootState
{
    std::mutex lock;
    CMoveList moves;
    std::atomic<int> next{0};
    std::atomic<int> alpha{-Infinity};
    int bestScore = -Infinity;
    int bestIndex = -1;
    bool firstDone = false; // the move of the last iteration has its score
};

// Takes the next root move up to `last` off the shared counter: its index,
// or -1 when none is left. A move past `last` stays on the counter for the
// next caller.
int TakeRootMove(RootState& root, int last)
{
    int i = root.next.load();
    do
    {
        if (i > last)
        {
            return -1;
        }
    } while (!root.next.compare_exchange_weak(i, i + 1));
    return i;
}

// Searches root moves up to `last` taken in turn from `root` until none is
// left; the first one is searched by the caller alone before the others are
// shared.
void SearchRootMoves(Searcher& searcher, const CMatch& match, RootState& root, int depth, int last)
{
    for (;;)
    {
        const int i = TakeRootMove(root, last);
        if (i < 0 || searcher.Stopped())
        {
            return;
        }
        const CMove& move = root.moves.moves[i];
        const int alpha = root.alpha.load();
        const int score =
            move.wins ? WinScore - 1
                      : -searcher.Negamax(Played(match, move), depth - 1, -Infinity, -alpha, 1);
        if (searcher.Stopped())
        {
            return;
        }
        std::lock_guard<std::mutex> guard(root.lock);
        if (i == 0)
        {
            root.firstDone = true;
        }
        if (score > root.bestScore || (score == root.bestScore && i < root.bestIndex))
        {
            root.bestScore = score;
            root.bestIndex = i;
            if (score > root.alpha.load())
            {
                root.alpha.store(score);
            }
        }
    }
}

// One iteration at `depth` over the ordered root moves, with `helpers` more
// threads once the first move has been searched. True when it completed;
// otherwise `root` holds what was found before the stop.
bool SearchIteration(std::vector<Searcher>& searchers, const CMatch& match, RootState& root,
                     int depth)
{
    root.next.store(0);
    root.alpha.store(-Infinity);
    root.bestScore = -Infinity;
    root.bestIndex = -1;
    root.firstDone = false;
    SearchRootMoves(searchers[0], match, root, depth, 0);
    std::vector<std::thread> helpers;
    for (size_t t = 1; t < searchers.size(); ++t)
    {
        helpers.emplace_back(SearchRootMoves, std::ref(searchers[t]), std::cref(match),
                             std::ref(root), depth, root.moves.count - 1);
    }
    SearchRootMoves(searchers[0], match, root, depth, root.moves.count - 1);
    for (std::thread& helper : helpers)
    {
        helper.join();
    }
    for (Searcher& searcher : searchers)
    {
        searcher.FlushNodes();
    }
    return !searchers[0].Stopped();
}
} // namespace

SearchLimits PlayLimits(Strength strength)
{
    SearchLimits limits;
    switch (strength)
    {
    case Strength::Easy:
        limits.maxDepth = 1;
        break;
    case Strength::Medium:
        limits.seconds = MediumSeconds;
        break;
    case Strength::Hard:
        limits.seconds = HardSeconds;
        limits.threads = HardThreads;
        break;
    }
    return limits;
}

SearchResult SearchMove(const CMatch& match, const SearchLimits& limits,
                        const std::atomic<bool>* cancel)
{
    SearchResult result;
    SearchControl control;
    control.limits = limits;
    control.cancel = cancel;
    control.deadline = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                          std::chrono::duration<double>(limits.seconds));
    RootState root;
    GenerateMoves(match, &root.moves);
    if (root.moves.count == 0)
    {
        return result;
    }
    result.found = true;
    result.move = root.moves.moves[0];
    for (int i = 0; i < root.moves.count; ++i)
    {
        if (root.moves.moves[i].wins)
        {
            result.move = root.moves.moves[i];
            result.score = WinScore - 1;
            result.depth = 1;
            return result;
        }
    }
    std::vector<Searcher> searchers;
    searchers.reserve(static_cast<size_t>(std::max(1, limits.threads)));
    for (int t = 0; t < std::max(1, limits.threads); ++t)
    {
        searchers.emplace_back(control);
    }
    for (int depth = 1; depth <= limits.maxDepth; ++depth)
    {
        searchers[0].OrderMoves(match, root.moves, depth > 1 ? PackMove(result.move) : 0);
        const bool completed = SearchIteration(searchers, match, root, depth);
        // An unfinished iteration counts once its first move, the best of
        // the last one, has been searched: whatever beat it is better.
        if ((completed || root.firstDone) && root.bestIndex >= 0)
        {
            result.move = root.moves.moves[root.bestIndex];
            result.score = root.bestScore;
        }
        if (!completed)
        {
            break;
        }
        result.depth = depth;
        if (result.score > WinThreshold || result.score < -WinThreshold)
        {
            break; // a forced win or loss: deeper looks change nothing
        }
    }
    result.nodes = control.nodes.load();
    return result;
}

SearchResult EasyMove(const CMatch& match, uint32_t seed)
{
    SearchResult result;
    CMoveList list;
    GenerateMoves(match, &list);
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> noise(0, EasyNoise);
    int best = -Infinity - EasyNoise;
    for (int i = 0; i < list.count; ++i)
    {
        const CMove& move = list.moves[i];
        const int score = move.wins ? Infinity : -Evaluate(Played(match, move)) + noise(random);
        ++result.nodes;
        if (score > best)
        {
            best = score;
            result.move = move;
            result.found = true;
            result.score = score;
        }
    }
    result.depth = 1;
    return result;
}

SearchResult ChooseMove(const CMatch& match, Strength strength, const SearchLimits& limits,
                        uint32_t seed, const std::atomic<bool>* cancel)
{
    if (strength == Strength::Easy)
    {
        return EasyMove(match, seed);
    }
    return SearchMove(match, limits, cancel);
}
