// SPDX-License-Identifier: GPL-3.0-or-later
// The cost of the step rules: one step with its roll's end and the undo that
// takes it back, and a full move of a six-step die ending the turn.
#include "game/match_fixture.h"

#include <benchmark/benchmark.h>

namespace
{
void StepAndUndo(benchmark::State& state)
{
    NewMatch();
    CPiece& die = players[RedSide].pieces[3];
    players[RedSide].Select(die.pickName);
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(game.Step(NextRow));
        FinishRoll(die);
        game.UndoStep(false);
        FinishRoll(die);
    }
}
BENCHMARK(StepAndUndo);

void SixStepMove(benchmark::State& state)
{
    for (auto _ : state)
    {
        NewMatch();
        CPiece& die = players[RedSide].pieces[3];
        players[RedSide].Select(die.pickName);
        for (StepDir d : {NextRow, NextRow, NextRow, NextRow, NextRow, NextRow})
        {
            benchmark::DoNotOptimize(game.Step(d));
            FinishRoll(die);
        }
    }
}
BENCHMARK(SixStepMove);
} // namespace

BENCHMARK_MAIN();
