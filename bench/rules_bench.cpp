// The cost of the step rules: one step with its roll's end and the undo that
// takes it back, and a full move of a six-step die ending the turn.
#include "app/settings.h"
#include "game/game.h"

#include <benchmark/benchmark.h>

namespace
{
void FreshMatch()
{
    settings.networkGame = false;
    game.currentPlayer = RedSide;
    game.winner = NoWinner;
    game.boardTurning = false;
    game.FillBoard();
    for (int side = RedSide; side <= GreenSide; ++side)
    {
        players[side].PlacePieces(side);
        players[side].ResetMoveState();
        for (CPiece& piece : players[side].pieces)
        {
            piece.captured = false;
        }
    }
}

void EndRoll(CPiece& piece)
{
    piece.CommitRoll();
    piece.rollDir = NoStep;
}

void StepAndUndo(benchmark::State& state)
{
    FreshMatch();
    CPiece& die = players[RedSide].pieces[3];
    players[RedSide].Select(die.pickName);
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(game.Step(NextRow));
        EndRoll(die);
        game.UndoStep(false);
        EndRoll(die);
    }
}
BENCHMARK(StepAndUndo);

void SixStepMove(benchmark::State& state)
{
    for (auto _ : state)
    {
        FreshMatch();
        CPiece& die = players[RedSide].pieces[3];
        players[RedSide].Select(die.pickName);
        for (StepDir d : {NextRow, NextRow, NextRow, NextRow, NextRow, NextRow})
        {
            benchmark::DoNotOptimize(game.Step(d));
            EndRoll(die);
        }
    }
}
BENCHMARK(SixStepMove);
} // namespace

BENCHMARK_MAIN();
