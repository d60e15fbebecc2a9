// SPDX-License-Identifier: GPL-3.0-or-later
#include "ai/search.h"

#include "ai/evaluation.h"

#include <algorithm>
#include <chrono>
#include <memory>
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
constexpr int MaxPly = 128;                // deeper than any search goes, quiescence included
constexpr int MaxExtendedPly = MaxPly / 4; // no threat extends the search past this ply
constexpr int MaxEvasions = 2;             // key threats answered in full on one quiescence line
constexpr int ReduceAfter = 3; // quiet moves past this many are searched a ply shallower
constexpr int ReduceFromDepth = 3;
constexpr int NullFromDepth = 3;
constexpr int NullReduction = 2;
constexpr int DeepNullFromDepth = 6;
constexpr int DeepNullReduction = 3;
constexpr int HistoryCap = (1 << 20) - 1;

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

// The match after the side to move makes `move`, for Easy's look one ply
// ahead; the search makes and takes back its moves on one match instead.
CMatch Played(const CMatch& match, const CMove& move)
{
    CMatch next = match;
    next.Play(move);
    return next;
}

// Whether `side` has a die on the board.
bool HasDice(const CMatch& match, int side)
{
    for (int index = 0; index < PiecesPerSide; ++index)
    {
        if (index != KeyIndex && !match.Piece(side, index).captured)
        {
            return true;
        }
    }
    return false;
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

// The shared state of one search: the limits, the stop flag, the nodes of
// every thread and the transposition table they share.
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

// The root's moves and the best found so far in the iteration under way.
struct RootState
{
    CMoveList moves;
    int bestScore = -Infinity;
    int bestIndex = -1;
    bool firstDone = false; // the move of the last iteration has its score
};

// One thread's search on its own copy of the match, which it changes with
// Make and restores with Unmake as it walks the tree; the history of
// cut-offs and the killer moves are its own, the table is shared.
class Searcher
{
  public:
    Searcher(SearchControl& control, const CMatch& root) : control(control), match(root) {}

    // One iteration at `depth` over the root moves, in their order. True
    // when it completed; otherwise `root` holds what was found before the
    // stop.
    bool SearchRoot(RootState& root, int depth);
    // `first` (packed, 0 for none) goes first.
    void OrderMoves(CMoveList& list, uint16_t first, int ply);
    bool Stopped() const { return control.stop.load(std::memory_order_relaxed); }
    void FlushNodes();

  private:
    SearchControl& control;
    CMatch match;
    int history[2][PiecesPerSide][BoardSquares] = {};
    uint16_t killers[MaxPly][2] = {};
    uint64_t localNodes = 0;
    std::vector<std::unique_ptr<CMoveList>> lists;

    CMoveList& ListAt(int ply);
    void CountNode();
    int Negamax(int depth, int alpha, int beta, int ply, bool nullAllowed = true);
    int Quiesce(int alpha, int beta, int ply, int evasions);
    // The score of `move` from the node at `ply`, searched to `depth` below.
    int ScoreOf(const CMove& move, int depth, int alpha, int beta, int ply);
    void NoteCutoff(const CMove& move, int depth, int ply);
};

// The move list of the node at `ply`, kept for the whole search so that no
// node clears a fresh one; a list's place never moves while the nodes below
// it use theirs.
CMoveList& Searcher::ListAt(int ply)
{
    while (static_cast<int>(lists.size()) <= ply)
    {
        lists.push_back(std::make_unique<CMoveList>());
    }
    CMoveList& list = *lists[ply];
    list.count = 0;
    return list;
}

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

void Searcher::OrderMoves(CMoveList& list, uint16_t first, int ply)
{
    const int side = match.SideToMove();
    const uint16_t killer0 = ply < MaxPly ? killers[ply][0] : 0;
    const uint16_t killer1 = ply < MaxPly ? killers[ply][1] : 0;
    int keys[MaxMoves];
    for (int i = 0; i < list.count; ++i)
    {
        const CMove& move = list.moves[i];
        const uint16_t packed = PackMove(move);
        int key = std::min(history[side][move.index][move.to], HistoryCap);
        if (move.captures)
        {
            key += 1 << 24;
        }
        else if (packed == killer0)
        {
            key += 1 << 23;
        }
        else if (packed == killer1)
        {
            key += 1 << 22;
        }
        if (move.wins)
        {
            key += 1 << 28;
        }
        if (first != 0 && packed == first)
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

void Searcher::NoteCutoff(const CMove& move, int depth, int ply)
{
    if (move.captures)
    {
        return;
    }
    history[match.SideToMove()][move.index][move.to] += depth * depth;
    const uint16_t packed = PackMove(move);
    if (ply < MaxPly && killers[ply][0] != packed)
    {
        killers[ply][1] = killers[ply][0];
        killers[ply][0] = packed;
    }
}

int Searcher::ScoreOf(const CMove& move, int depth, int alpha, int beta, int ply)
{
    if (move.wins)
    {
        return WinScore - ply - 1;
    }
    CMatchUndo undo;
    match.Make(move, &undo);
    const int score = -Negamax(depth, -beta, -alpha, ply + 1);
    match.Unmake(move, undo);
    return score;
}

// The quiescence search below the last full ply: the side to move may stand
// on the evaluation or play on with a capture; when the other side threatens
// to win at once it must answer with any move instead, up to MaxEvasions
// times on one line, so that a lost key is seen rather than guessed.
int Searcher::Quiesce(int alpha, int beta, int ply, int evasions)
{
    CountNode();
    if (Stopped())
    {
        return 0;
    }
    const int us = match.SideToMove();
    const Reach ours = ReachOf(match, us);
    if (ours.wins)
    {
        return WinScore - ply - 1;
    }
    if (ours.moves == 0)
    {
        return -WinScore + ply; // a side that cannot move has lost the game
    }
    const Reach theirs = ReachOf(match, 1 - us);
    const bool threatened = theirs.wins && evasions < MaxEvasions && ply + 1 < MaxPly;
    int best = -Infinity;
    if (!threatened)
    {
        best = EvaluateWith(match, ours, theirs);
        if (best >= beta || ours.bestCapture == 0 || ply + 1 >= MaxPly)
        {
            return best;
        }
        alpha = std::max(alpha, best);
    }
    CMoveList& list = ListAt(ply);
    GenerateMoves(match, &list);
    for (int i = 0; i < list.count; ++i)
    {
        const CMove& move = list.moves[i];
        if (!threatened && !move.captures)
        {
            continue;
        }
        CMatchUndo undo;
        match.Make(move, &undo);
        const int score = -Quiesce(-beta, -alpha, ply + 1, evasions + (threatened ? 1 : 0));
        match.Unmake(move, undo);
        if (Stopped())
        {
            return 0;
        }
        if (score > best)
        {
            best = score;
        }
        if (score > alpha)
        {
            alpha = score;
            if (alpha >= beta)
            {
                break;
            }
        }
    }
    return best;
}

int Searcher::Negamax(int depth, int alpha, int beta, int ply, bool nullAllowed)
{
    if (depth <= 0 || ply >= MaxPly / 2)
    {
        return Quiesce(alpha, beta, ply, 0);
    }
    CountNode();
    if (Stopped())
    {
        return 0;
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
    for (int i = 0; i < list.count; ++i)
    {
        if (list.moves[i].wins)
        {
            return WinScore - ply - 1;
        }
    }
    // Away from the principal line, a side that would still be above beta
    // if it let the other side move twice is cut off from a shallower look.
    // A side with its key alone may have to move into trouble: never so.
    if (nullAllowed && depth >= NullFromDepth && beta - alpha == 1 && beta < WinThreshold &&
        beta > -WinThreshold && HasDice(match, match.SideToMove()))
    {
        const int side = match.SideToMove();
        match.SetSideToMove(1 - side);
        const int score =
            -Negamax(depth - 1 - (depth >= DeepNullFromDepth ? DeepNullReduction : NullReduction),
                     -beta, -beta + 1, ply + 1, false);
        match.SetSideToMove(side);
        if (Stopped())
        {
            return 0;
        }
        if (score >= beta)
        {
            return beta;
        }
    }
    OrderMoves(list, entry.best, ply);
    // A side whose key is threatened looks a ply further: its answer and
    // what follows decide the match, and the horizon must not hide them.
    if (ply < MaxExtendedPly && ReachOf(match, 1 - match.SideToMove()).wins)
    {
        ++depth;
    }

    const int originalAlpha = alpha;
    int best = -Infinity;
    int bestIndex = 0;
    for (int i = 0; i < list.count; ++i)
    {
        const CMove& move = list.moves[i];
        int score = 0;
        if (i == 0)
        {
            score = ScoreOf(move, depth - 1, alpha, beta, ply);
        }
        else
        {
            // The first move is taken for the best: the others are only
            // shown not to beat it, late quiet ones a ply shallower, and
            // searched in full once one does.
            const bool reduce = i > ReduceAfter && depth >= ReduceFromDepth && !move.captures;
            score = ScoreOf(move, depth - 1 - (reduce ? 1 : 0), alpha, alpha + 1, ply);
            if (score > alpha && reduce && !Stopped())
            {
                score = ScoreOf(move, depth - 1, alpha, alpha + 1, ply);
            }
            if (score > alpha && score < beta && !Stopped())
            {
                score = ScoreOf(move, depth - 1, alpha, beta, ply);
            }
        }
        if (Stopped())
        {
            return 0;
        }
        if (score > best)
        {
            best = score;
            bestIndex = i;
        }
        if (score > alpha)
        {
            alpha = score;
        }
        if (alpha >= beta)
        {
            NoteCutoff(move, depth, ply);
            break;
        }
    }
    TableEntry stored;
    stored.best = PackMove(list.moves[bestIndex]);
    stored.score = ToTable(best, ply);
    stored.depth = depth;
    stored.bound = best >= beta ? Lower : best <= originalAlpha ? Upper : Exact;
    Store(slot, hash, stored);
    return best;
}

bool Searcher::SearchRoot(RootState& root, int depth)
{
    root.bestScore = -Infinity;
    root.bestIndex = -1;
    root.firstDone = false;
    int alpha = -Infinity;
    for (int i = 0; i < root.moves.count; ++i)
    {
        const CMove& move = root.moves.moves[i];
        int score = 0;
        if (i == 0)
        {
            score = ScoreOf(move, depth - 1, -Infinity, Infinity, 0);
        }
        else
        {
            score = ScoreOf(move, depth - 1, alpha, alpha + 1, 0);
            if (score > alpha && !Stopped())
            {
                score = ScoreOf(move, depth - 1, alpha, Infinity, 0);
            }
        }
        if (Stopped())
        {
            FlushNodes();
            return false;
        }
        root.firstDone = true;
        if (score > root.bestScore)
        {
            root.bestScore = score;
            root.bestIndex = i;
            alpha = std::max(alpha, score);
        }
    }
    FlushNodes();
    return true;
}

// A helper thread: the same iterative deepening as the first thread, one
// ply deeper on odd helpers, filling the shared table that the first thread
// reads, until the search stops. Its own results are not used.
void HelpSearch(SearchControl& control, const CMatch& match, const CMoveList& moves, int helper)
{
    Searcher searcher(control, match);
    RootState root;
    root.moves = moves;
    uint16_t best = 0;
    for (int depth = 1 + helper % 2; depth <= control.limits.maxDepth; ++depth)
    {
        searcher.OrderMoves(root.moves, best, 0);
        if (!searcher.SearchRoot(root, depth))
        {
            return;
        }
        best = PackMove(root.moves.moves[root.bestIndex]);
    }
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
    std::vector<std::thread> helpers;
    for (int t = 1; t < limits.threads; ++t)
    {
        helpers.emplace_back(HelpSearch, std::ref(control), std::cref(match), std::cref(root.moves),
                             t);
    }
    Searcher searcher(control, match);
    for (int depth = 1; depth <= limits.maxDepth; ++depth)
    {
        searcher.OrderMoves(root.moves, depth > 1 ? PackMove(result.move) : 0, 0);
        const bool completed = searcher.SearchRoot(root, depth);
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
    control.stop.store(true);
    for (std::thread& helper : helpers)
    {
        helper.join();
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
    // The slip is drawn first, so that it depends on the seed alone.
    const bool slips = std::uniform_int_distribution<int>(0, 99)(random) < EasyBlunderPercent;
    std::uniform_int_distribution<int> noise(0, EasyNoise);
    bool canCapture = false;
    for (int i = 0; i < list.count; ++i)
    {
        canCapture = canCapture || list.moves[i].captures;
    }
    int best = -Infinity - EasyNoise;
    int bestSlip = -Infinity - EasyNoise;
    CMove slip;
    bool slipFound = false;
    for (int i = 0; i < list.count; ++i)
    {
        const CMove& move = list.moves[i];
        ++result.nodes;
        if (move.wins)
        {
            result.move = move;
            result.found = true;
            result.score = Infinity;
            result.depth = 1;
            return result;
        }
        const CMatch after = Played(match, move);
        const int evaluated = -Evaluate(after);
        const int score = evaluated + noise(random);
        if (score > best)
        {
            best = score;
            result.move = move;
            result.found = true;
            result.score = score;
        }
        // A slip keeps the key safe but misses a capture there is, or,
        // with none to make, leaves a die for the other side to take.
        const bool keySafe = evaluated > -WinThreshold;
        const bool slipsHere =
            canCapture ? !move.captures : ReachOf(after, after.SideToMove()).bestCapture > 0;
        if (slips && keySafe && slipsHere && score > bestSlip)
        {
            bestSlip = score;
            slip = move;
            slipFound = true;
        }
    }
    if (slipFound)
    {
        result.move = slip;
        result.score = bestSlip;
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
