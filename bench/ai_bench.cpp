// SPDX-License-Identifier: GPL-3.0-or-later
// Figures of the computer player, printed: the legal moves from the starting
// position and after a few fixed moves; moves generated per second over a
// table of random positions; search nodes per second; the depths Medium and
// Hard reach in their play budgets on one and two cores; and, under a
// display with the generated art beside the program, the frame rate while
// the computer thinks beside the frame rate without it. Run from the build
// directory: build/bench/ai_bench.
#include "ai/search.h"
#include "app/window_proc.h"
#include "common/error.h"
#include "common/frame_timer.h"
#include "common/gl_window.h"
#include "common/match_state.h"
#include "common/settings.h"
#include "platform/sys_thread.h"
#include "render/camera.h"
#include "render/frame.h"
#include "render/match_animation.h"
#include "render/scene.h"
#include "render/view_placement.h"
#include "support/ai_matches.h"
#include "support/ai_positions.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <random>
#include <thread>
#include <vector>

namespace
{
using Clock = std::chrono::steady_clock;

// Runs each measurement in turn from main and prints its figures as it goes, most of them as a
// count divided by the wall time read from a steady clock. The legal move counts, win rates and
// generation rate make their own matches, while the node rate, the depths and the frame rates
// share one list from MidgamePositions, built once so that they work on the same play. The frame
// rate part comes last: it opens a window, fills the program's global camera, window, session and
// screen state, and undoes what it set up before it returns.
double SecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// The move of `index` whose steps (red's view) are `path`.
bool FindMove(const CMatch& match, int index, const std::vector<StepDir>& path, CMove* found)
{
    // The path, not a position in the list, identifies the move, so the fixed moves still match if
    // the generator changes its order. `found` is written only when true is returned; a caller
    // must not read it after false.
    CMoveList list;
    GeneratePieceMoves(match, index, &list);
    for (int i = 0; i < list.count; ++i)
    {
        if (PathOf(list.moves[i]) == path)
        {
            *found = list.moves[i];
            return true;
        }
    }
    return false;
}

int MoveCount(const CMatch& match)
{
    CMoveList list;
    GenerateMoves(match, &list);
    return list.count;
}

void PrintMoveCounts()
{
    struct FixedMove
    {
        const char* what;
        int index;
        std::vector<StepDir> path;
    };
    // The entries form one game, red and green in turn: each is played on the match the one before
    // it left. Their order is therefore part of the data, and the last path holds only after the
    // first entry has brought red die 3 forward.
    const FixedMove moves[] = {
        {"red die 3 (six) six rows on", 3, {NextRow, NextRow, NextRow, NextRow, NextRow, NextRow}},
        {"green die 1 (one) one row on", 1, {PrevRow}},
        {"red key one row on", KeyIndex, {NextRow}},
        {"green die 2 (two) takes red die 3", 2, {PrevRow, NextColumn}},
    };
    CMatch match = CMatch::Starting(RedSide);
    std::printf("legal moves from the start (red to move): %d\n", MoveCount(match));
    for (const FixedMove& fixed : moves)
    {
        CMove move;
        // An entry that is not legal ends the whole table, since later ones would be looked up in
        // a position they were not written for.
        if (!FindMove(match, fixed.index, fixed.path, &move))
        {
            std::printf("  %s: not a legal move\n", fixed.what);
            return;
        }
        match.Play(move);
        std::printf("  after %-44s %d\n", fixed.what, MoveCount(match));
    }
}

// Positions from play: Easy against Easy, some plies from the start.
std::vector<CMatch> MidgamePositions(int count)
{
    std::vector<CMatch> positions;
    for (int m = 0; m < count; ++m)
    {
        // Side to start, length and seeds all follow from m, so the matches differ from one
        // another. Match 0 stops after 8 plies, match 6 after 14, and match 7 after 8 again; ply 5
        // of match 3 draws with seed 305. Plies stay below 100, so no two matches share a seed.
        CMatch match = CMatch::Starting(m % 2);
        for (int ply = 0; ply < 8 + m % 7 && !match.IsOver(); ++ply)
        {
            const SearchResult result = EasyMove(match, static_cast<uint32_t>(m * 100 + ply));
            if (!result.found)
            {
                break;
            }
            match.Play(result.move);
        }
        // Matches that ended within their plies are dropped, so the list can be shorter than
        // `count`.
        if (!match.IsOver())
        {
            positions.push_back(match);
        }
    }
    return positions;
}

void PrintGenerationRate()
{
    // The fixed seed gives the generator the same number sequence in each run.
    std::mt19937 random(2024);
    std::vector<CMatch> table;
    for (int i = 0; i < 1000; ++i)
    {
        table.push_back(RandomPosition(random));
    }
    long moves = 0;
    long positions = 0;
    const auto start = Clock::now();
    // The clock is read once per pass over the table, which keeps its cost out of the inner loop.
    // The last pass runs past the second, so the elapsed time is taken again below and the
    // division uses what really passed.
    while (SecondsSince(start) < 1.0)
    {
        for (const CMatch& match : table)
        {
            moves += MoveCount(match);
            ++positions;
        }
    }
    const double seconds = SecondsSince(start);
    std::printf("move generation: %.2f million moves/s, %.0f thousand positions/s "
                "(1000 random positions)\n",
                moves / seconds / 1e6, positions / seconds / 1e3);
}

void PrintNodeRate(const std::vector<CMatch>& positions)
{
    SearchLimits limits;
    // A fixed depth gives each position the same task; the other limits keep their defaults. Nodes
    // and time are summed over all positions before dividing, so long searches weigh more than
    // short ones.
    limits.maxDepth = 3;
    uint64_t nodes = 0;
    const auto start = Clock::now();
    for (const CMatch& match : positions)
    {
        nodes += SearchMove(match, limits).nodes;
    }
    const double seconds = SecondsSince(start);
    std::printf("search: %.0f thousand nodes/s (depth 3, %zu positions from play, one thread)\n",
                nodes / seconds / 1e3, positions.size());
}

void PrintDepths(const std::vector<CMatch>& positions)
{
    struct Budget
    {
        const char* name;
        Strength strength;
        int threads;
    };
    const Budget budgets[] = {{"Medium (0.3 s)", Strength::Medium, 1},
                              {"Medium (0.3 s)", Strength::Medium, 2},
                              {"Hard (2 s)", Strength::Hard, 1},
                              {"Hard (2 s)", Strength::Hard, 2}};
    for (const Budget& budget : budgets)
    {
        // Only the thread count is replaced; the rest of the budget is the one used in play.
        SearchLimits limits = PlayLimits(budget.strength);
        limits.threads = budget.threads;
        // Both start at the far end of the range so that the first result sets them: depths 6 and
        // then 4 print as 4 to 6.
        int minDepth = 99;
        int maxDepth = 0;
        uint64_t nodes = 0;
        double seconds = 0.0;
        for (const CMatch& match : positions)
        {
            const auto start = Clock::now();
            const SearchResult result = SearchMove(match, limits);
            seconds += SecondsSince(start);
            nodes += result.nodes;
            minDepth = std::min(minDepth, result.depth);
            maxDepth = std::max(maxDepth, result.depth);
        }
        std::printf("%-15s on %d core%s: depth %d to %d, %.0f thousand nodes/s (%zu positions)\n",
                    budget.name, budget.threads, budget.threads == 1 ? " " : "s", minDepth,
                    maxDepth, nodes / seconds / 1e3, positions.size());
    }
}

// Win rates in 100 seeded matches, with the fixed budgets of the strength
// tests standing for Medium and Hard (depth 2 within 4000 nodes, depth 3
// within 20000 nodes).
void PrintWinRates()
{
    // Depth and nodes are captured by value because the picker outlives this call. The seed
    // parameter goes unused, so these pickers draw nothing from it.
    const auto budgeted = [](int depth, uint64_t nodes)
    {
        return [depth, nodes](const CMatch& match, uint32_t)
        {
            SearchLimits limits;
            limits.maxDepth = depth;
            limits.maxNodes = nodes;
            return SearchMove(match, limits);
        };
    };
    const MovePicker easy = [](const CMatch& match, uint32_t seed)
    { return EasyMove(match, seed); };
    const MovePicker medium = budgeted(2, 4000);
    const MovePicker hard = budgeted(3, 20000);
    // Pointers let one picker serve in several pairings; the pickers are locals of this function
    // and outlive the table.
    struct Pairing
    {
        const char* name;
        const MovePicker* player;
        const MovePicker* opponent;
    };
    const MovePicker random = UniformRandomMove;
    const Pairing pairings[] = {{"Easy against uniform random", &easy, &random},
                                {"Medium against Easy", &medium, &easy},
                                {"Hard against Easy", &hard, &easy},
                                // Neither draws at random: four distinct games.
                                {"Hard against Medium", &hard, &medium}};
    for (const Pairing& pairing : pairings)
    {
        const int won = MatchesWon(*pairing.player, *pairing.opponent, 100, 300, 8);
        std::printf("%-28s won %3d of 100\n", pairing.name, won);
    }
}

// Draws and swaps as fast as the window allows until the time is up, and needs mainWindow set. The
// divisor is the time really spent, the last frame included: 180 frames ending at 3.01 s give
// 59.8, not 60.
double FramesPerSecond(double seconds)
{
    long frames = 0;
    const auto start = Clock::now();
    while (SecondsSince(start) < seconds)
    {
        RenderFrame();
        mainWindow->SwapBuffers();
        ++frames;
    }
    return frames / SecondsSince(start);
}

// The scene of a game start, drawn with and without a Hard search (two
// threads) running beside it.
void PrintFrameRates(const CMatch& searched)
{
    CGLWindow window("Valdoran3D", 800, 600, 32, 0.1, 600.0, false, MainWndProc);
    try
    {
        // The order matters: the extensions and the models need the GL context, which comes with
        // the window.
        window.Create();
        mainWindow = &window;
        settings.LoadExtensions();
        camera = new CCamera({0, 0, 20}, {0, 0, 0}, {0, 1, 0});
        LoadSceneModels();
        LoadPieceModels();
    }
    catch (const CERROR& error)
    {
        std::printf("frame rate: not measured (%s)\n", error.message.c_str());
        // A failure can come at any step above, so everything is undone here. The models go while
        // the window still exists, and mainWindow is cleared because it points to a local of this
        // function.
        ReleasePieceModels();
        ReleaseSceneModels();
        delete camera;
        camera = nullptr;
        mainWindow = nullptr;
        window.Destroy();
        return;
    }
    // Both sides are persons, so the session itself starts no computer move; the only search is
    // the one launched below, on a different position from the one drawn.
    matchSession.Begin(CMatch::Starting(RedSide), Person, Person, true, true);
    matchAnimation.Reset();
    PlaceViewForSide(RedSide);
    screen.mode = Playing;
    // Set once and not measured from the frames drawn here, so both runs work with the same time
    // step.
    frameTimer.frameSeconds = 1.0f / 60.0f;
    FramesPerSecond(0.5); // warm up
    const double idle = FramesPerSecond(3.0);
    std::atomic<bool> cancel{false};
    SearchLimits limits = PlayLimits(Strength::Hard);
    // The search has to outlast the three measured seconds, so the play budget's time and depth
    // are replaced and the cancel flag is what ends it.
    limits.seconds = 0.0;
    limits.maxDepth = 64;
    // Drawing stays on this thread, where the GL context is current, and the search goes to the
    // worker. The worker holds references to the position, the limits and the flag, so it must be
    // joined before they go out of scope.
    std::thread worker(
        [&]
        {
            SysLowerThreadPriority(); // as the computer player's worker does
            SearchMove(searched, limits, &cancel);
        });
    const double thinking = FramesPerSecond(3.0);
    // The flag has to be set before the join, which would otherwise wait for the search to run its
    // full depth. The join also has to happen before `worker` is destroyed, as destroying a
    // running std::thread ends the program.
    cancel.store(true);
    worker.join();
    std::printf("frame rate: %.1f fps without a search, %.1f fps while Hard thinks on two threads "
                "(%.1f%%)\n",
                idle, thinking, 100.0 * thinking / idle);
    ReleasePieceModels();
    ReleaseSceneModels();
    ResetMatchState();
    delete camera;
    camera = nullptr;
    mainWindow = nullptr;
    window.Destroy();
}
} // namespace

int main()
{
    PrintMoveCounts();
    PrintWinRates();
    PrintGenerationRate();
    const std::vector<CMatch> positions = MidgamePositions(12);
    PrintNodeRate(positions);
    // Four positions keep the run short: by the budgets in the labels, two Medium and two Hard
    // rows take up to about 18 s, where twelve positions would take about 55 s.
    PrintDepths(std::vector<CMatch>(positions.begin(), positions.begin() + 4));
    PrintFrameRates(positions.front());
    return 0;
}
