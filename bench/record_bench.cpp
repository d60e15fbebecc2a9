// SPDX-License-Identifier: GPL-3.0-or-later
// The match record's costs: the save after a move (the record formatted
// and written atomically, flushed to the disk), and what resuming adds to a
// game start: reading the saved file, checking it strictly and replaying
// every move through the rules into the session. Matches of 20 and 200
// moves, the computer against itself with a seeded random choice. The
// data folder is a scratch folder under the system's temporary folder.
#include "app/match_autosave.h"
#include "common/match_state.h"
#include "common/settings.h"
#include "game/move_gen.h"
#include "platform/sys_files.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <unistd.h>

namespace
{
// `count` legal moves from the starting position, with no win among them
// (a random match that ends sooner is played again with the next seed).
std::vector<CRecordedMove> Moves(size_t count)
{
    for (unsigned seed = 1;; ++seed)
    {
        std::mt19937 rng(seed);
        CMatch match;
        std::vector<CRecordedMove> moves;
        CMoveList list;
        while (moves.size() < count && !match.IsOver())
        {
            list.count = 0;
            GenerateMoves(match, &list);
            const CMove& move = list.moves[rng() % static_cast<unsigned>(list.count)];
            moves.push_back(RecordedMoveOf(move));
            match.Play(move);
        }
        if (moves.size() == count && !match.IsOver())
        {
            return moves;
        }
    }
}

struct ScratchData
{
    std::filesystem::path folder;
    ScratchData()
    {
        folder = std::filesystem::temp_directory_path() /
                 ("valdoran_record_bench_" + std::to_string(getpid()));
        std::filesystem::create_directories(folder);
        setenv("XDG_DATA_HOME", folder.c_str(), 1);
    }
    ~ScratchData()
    {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
};

void SaveAfterMove(benchmark::State& state)
{
    ScratchData scratch;
    settings.networkGame = false;
    screen.mode = Playing;
    matchSession.BeginAfter(RedSide, Moves(static_cast<size_t>(state.range(0))), Person,
                            ComputerMedium, true, true);
    for (auto _ : state)
    {
        BeginMatchRecord(); // so that the same moves are written again
        benchmark::DoNotOptimize(AutosaveMatch());
    }
    screen.mode = MainMenu;
}
BENCHMARK(SaveAfterMove)->Arg(20)->Arg(200)->Unit(benchmark::kMicrosecond);

void ResumeRecord(benchmark::State& state)
{
    ScratchData scratch;
    CMatchRecord record;
    record.date = "2027-01-03T12:16:08Z";
    record.playedBy[GreenSide] = ComputerMedium;
    record.moves = Moves(static_cast<size_t>(state.range(0)));
    const std::string path = SavedMatchPath();
    SysMakeDirectories(path.substr(0, path.rfind('/')));
    SysReplaceFile(path, FormatMatchRecord(record));
    for (auto _ : state)
    {
        CMatchRecord found;
        if (!FindResumableMatch(&found) ||
            !matchSession.BeginAfter(found.firstSide, found.moves, found.playedBy[RedSide],
                                     found.playedBy[GreenSide], true, true))
        {
            state.SkipWithError("the saved match does not resume");
            break;
        }
        benchmark::DoNotOptimize(matchSession.Match().Hash());
    }
}
BENCHMARK(ResumeRecord)->Arg(20)->Arg(200)->Unit(benchmark::kMicrosecond);
} // namespace

BENCHMARK_MAIN();
