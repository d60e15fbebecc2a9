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
#include "common/settings.h"
#include "game/game.h"
#include "gpu/shader_program.h"
#include "platform/sys_thread.h"
#include "render/camera.h"
#include "render/frame.h"
#include "render/placed_model.h"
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

double SecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// The move of `index` whose steps (red's view) are `path`.
bool FindMove(const AiPosition& position, int index, const std::vector<StepDir>& path,
              AiMove* found)
{
    AiMoveList list;
    GeneratePieceMoves(position, index, &list);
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

int MoveCount(const AiPosition& position)
{
    AiMoveList list;
    GenerateMoves(position, &list);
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
    const FixedMove moves[] = {
        {"red die 3 (six) six rows on", 3, {NextRow, NextRow, NextRow, NextRow, NextRow, NextRow}},
        {"green die 1 (one) one row on", 1, {PrevRow}},
        {"red key one row on", KeyIndex, {NextRow}},
        {"green die 2 (two) takes red die 3", 2, {PrevRow, NextColumn}},
    };
    AiPosition position = StartPosition(RedSide);
    std::printf("legal moves from the start (red to move): %d\n", MoveCount(position));
    for (const FixedMove& fixed : moves)
    {
        AiMove move;
        if (!FindMove(position, fixed.index, fixed.path, &move))
        {
            std::printf("  %s: not a legal move\n", fixed.what);
            return;
        }
        position = ApplyMove(position, move);
        std::printf("  after %-44s %d\n", fixed.what, MoveCount(position));
    }
}

// Positions from play: Easy against Easy, some plies from the start.
std::vector<AiPosition> MidgamePositions(int count)
{
    std::vector<AiPosition> positions;
    for (int m = 0; m < count; ++m)
    {
        AiPosition position = StartPosition(m % 2);
        for (int ply = 0; ply < 8 + m % 7 && position.winner == NobodyWon; ++ply)
        {
            const SearchResult result = EasyMove(position, static_cast<uint32_t>(m * 100 + ply));
            if (!result.found)
            {
                break;
            }
            position = ApplyMove(position, result.move);
        }
        if (position.winner == NobodyWon)
        {
            positions.push_back(position);
        }
    }
    return positions;
}

void PrintGenerationRate()
{
    std::mt19937 random(2024);
    std::vector<AiPosition> table;
    for (int i = 0; i < 1000; ++i)
    {
        table.push_back(RandomPosition(random));
    }
    long moves = 0;
    long positions = 0;
    const auto start = Clock::now();
    while (SecondsSince(start) < 1.0)
    {
        for (const AiPosition& position : table)
        {
            moves += MoveCount(position);
            ++positions;
        }
    }
    const double seconds = SecondsSince(start);
    std::printf("move generation: %.2f million moves/s, %.0f thousand positions/s "
                "(1000 random positions)\n",
                moves / seconds / 1e6, positions / seconds / 1e3);
}

void PrintNodeRate(const std::vector<AiPosition>& positions)
{
    SearchLimits limits;
    limits.maxDepth = 3;
    uint64_t nodes = 0;
    const auto start = Clock::now();
    for (const AiPosition& position : positions)
    {
        nodes += SearchMove(position, limits).nodes;
    }
    const double seconds = SecondsSince(start);
    std::printf("search: %.0f thousand nodes/s (depth 3, %zu positions from play, one thread)\n",
                nodes / seconds / 1e3, positions.size());
}

void PrintDepths(const std::vector<AiPosition>& positions)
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
        SearchLimits limits = PlayLimits(budget.strength);
        limits.threads = budget.threads;
        int minDepth = 99;
        int maxDepth = 0;
        uint64_t nodes = 0;
        double seconds = 0.0;
        for (const AiPosition& position : positions)
        {
            const auto start = Clock::now();
            const SearchResult result = SearchMove(position, limits);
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
    const auto budgeted = [](int depth, uint64_t nodes)
    {
        return [depth, nodes](const AiPosition& position, uint32_t)
        {
            SearchLimits limits;
            limits.maxDepth = depth;
            limits.maxNodes = nodes;
            return SearchMove(position, limits);
        };
    };
    const MovePicker easy = [](const AiPosition& position, uint32_t seed)
    { return EasyMove(position, seed); };
    const MovePicker medium = budgeted(2, 4000);
    const MovePicker hard = budgeted(3, 20000);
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
void PrintFrameRates(const AiPosition& position)
{
    CGLWindow window("Valdoran3D", 800, 600, 32, 0.1, 600.0, false, MainWndProc);
    try
    {
        window.Create();
        mainWindow = &window;
        settings.LoadExtensions();
        camera = new CCamera({0, 0, 20}, {0, 0, 0}, {0, 1, 0});
        boardModel.model.Load(BoardModelFile);
        boardTopModel.model.Load(BoardTopModelFile);
        selectorModel.model.Load(SelectorModelFile);
        players[RedSide].Setup(RedSide);
        players[GreenSide].Setup(GreenSide);
    }
    catch (const CERROR& error)
    {
        std::printf("frame rate: not measured (%s)\n", error.message.c_str());
        return;
    }
    game.FillBoard();
    game.SetCameraForSide(RedSide);
    game.mode = Playing;
    frameTimer.frameSeconds = 1.0f / 60.0f;
    FramesPerSecond(0.5); // warm up
    const double idle = FramesPerSecond(3.0);
    std::atomic<bool> cancel{false};
    SearchLimits limits = PlayLimits(Strength::Hard);
    limits.seconds = 0.0;
    limits.maxDepth = 64;
    std::thread worker(
        [&]
        {
            SysLowerThreadPriority(); // as the computer player's worker does
            SearchMove(position, limits, &cancel);
        });
    const double thinking = FramesPerSecond(3.0);
    cancel.store(true);
    worker.join();
    std::printf("frame rate: %.1f fps without a search, %.1f fps while Hard thinks on two threads "
                "(%.1f%%)\n",
                idle, thinking, 100.0 * thinking / idle);
    players[RedSide].ReleaseModels();
    players[GreenSide].ReleaseModels();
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
    const std::vector<AiPosition> positions = MidgamePositions(12);
    PrintNodeRate(positions);
    PrintDepths(std::vector<AiPosition>(positions.begin(), positions.begin() + 4));
    PrintFrameRates(positions.front());
    return 0;
}
