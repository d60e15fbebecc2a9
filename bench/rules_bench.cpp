// SPDX-License-Identifier: GPL-3.0-or-later
// The cost of the step rules on the match value: one step and the undo that
// takes it back, a full move of a six-step die ending the turn made step by
// step, the same move played whole, and the legal moves from the start.
#include "game/move_gen.h"

#include <benchmark/benchmark.h>

namespace
{
constexpr StepDir SixRowsOn[] = {NextRow, NextRow, NextRow, NextRow, NextRow, NextRow};

void StepAndUndo(benchmark::State& state)
{
    CMatch match = CMatch::Starting(RedSide);
    match.Select(3);
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(match.Step(NextRow));
        benchmark::DoNotOptimize(match.Undo());
    }
}
BENCHMARK(StepAndUndo);

void SixStepMove(benchmark::State& state)
{
    const CMatch start = CMatch::Starting(RedSide);
    for (auto _ : state)
    {
        CMatch match = start;
        match.Select(3);
        for (StepDir d : SixRowsOn)
        {
            benchmark::DoNotOptimize(match.Step(d));
        }
        benchmark::DoNotOptimize(match);
    }
}
BENCHMARK(SixStepMove);

void SixStepMovePlayedWhole(benchmark::State& state)
{
    const CMatch start = CMatch::Starting(RedSide);
    CMove move;
    move.index = 3;
    move.from = static_cast<int8_t>(start.Piece(RedSide, 3).square);
    move.to = static_cast<int8_t>(move.from + 6 * BoardColumns);
    move.first = NextRow;
    move.firstLength = 6;
    for (auto _ : state)
    {
        CMatch match = start;
        match.Play(move);
        benchmark::DoNotOptimize(match);
    }
}
BENCHMARK(SixStepMovePlayedWhole);

void MovesFromTheStart(benchmark::State& state)
{
    const CMatch start = CMatch::Starting(RedSide);
    CMoveList list;
    for (auto _ : state)
    {
        list.count = 0;
        GenerateMoves(start, &list);
        benchmark::DoNotOptimize(list.count);
    }
}
BENCHMARK(MovesFromTheStart);
} // namespace

BENCHMARK_MAIN();
