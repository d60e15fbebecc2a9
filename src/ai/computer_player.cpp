// SPDX-License-Identifier: GPL-3.0-or-later
#include "ai/computer_player.h"

#include "common/log.h"
#include "common/settings.h"
#include "game/game.h"
#include "game/player.h"
#include "platform/sys_thread.h"

#include <atomic>
#include <memory>
#include <random>
#include <thread>

namespace
{
// One search on its worker thread. The thread writes `result` and then sets
// `done`; the frame loop reads `result` only after seeing `done` and joining.
struct SearchJob
{
    AiPosition position;
    SearchResult result;
    std::atomic<bool> cancel{false};
    std::atomic<bool> done{false};
    std::thread worker;
};

enum class Phase
{
    Idle,      // nothing under way for the side to move
    Thinking,  // a search runs for `position`
    Selecting, // the move is known; its piece is selected after a pause
    Stepping,  // the piece is selected; one step each time its roll ends
};

struct ComputerState
{
    Phase phase = Phase::Idle;
    int side = RedSide;
    std::unique_ptr<SearchJob> job;       // the search under way or finished
    std::unique_ptr<SearchJob> abandoned; // a cancelled search still ending
    AiMove move;
    uint64_t positionHash = 0; // of the position the move was found for
    bool stuck = false;        // the side to move in `stuckHash` has no move
    uint64_t stuckHash = 0;
    int stepsMade = 0;
    float pause = 0.0f;
    uint32_t seed = 0;
    bool seeded = false;
    SearchLimits limits[3] = {PlayLimits(Strength::Easy), PlayLimits(Strength::Medium),
                              PlayLimits(Strength::Hard)};
};

ComputerState state;

Strength StrengthOf(SidePlayer player)
{
    switch (player)
    {
    case ComputerHard:
        return Strength::Hard;
    case ComputerMedium:
        return Strength::Medium;
    default:
        return Strength::Easy;
    }
}

uint32_t NextSeed()
{
    if (!state.seeded)
    {
        state.seed = std::random_device{}();
        state.seeded = true;
    }
    return state.seed++;
}

// Joins a finished thread; a job whose thread still runs is kept.
bool Reap(std::unique_ptr<SearchJob>& job)
{
    if (job == nullptr)
    {
        return true;
    }
    if (!job->done.load(std::memory_order_acquire))
    {
        return false;
    }
    job->worker.join();
    job.reset();
    return true;
}

// Cancels the search without waiting for it: its thread ends by itself and
// is joined by a later frame.
void Abandon()
{
    if (state.job != nullptr)
    {
        state.job->cancel.store(true);
        if (state.abandoned == nullptr)
        {
            state.abandoned = std::move(state.job);
        }
        else
        {
            // Two cancelled searches at once: this one ends within a few
            // hundred nodes of seeing its flag.
            state.job->worker.join();
            state.job.reset();
        }
    }
    state.phase = Phase::Idle;
    state.stepsMade = 0;
}

void StartSearch(int side)
{
    auto job = std::make_unique<SearchJob>();
    job->position = PositionFromMatch();
    const Strength strength = StrengthOf(game.playedBy[side]);
    const SearchLimits limits = state.limits[static_cast<int>(strength)];
    const uint32_t seed = NextSeed();
    SearchJob* const raw = job.get();
    raw->worker = std::thread(
        [raw, strength, limits, seed]
        {
            raw->result = ChooseMove(raw->position, strength, limits, seed, &raw->cancel);
            raw->done.store(true, std::memory_order_release);
        });
    state.job = std::move(job);
    state.side = side;
    state.phase = Phase::Thinking;
}

// Takes the finished search's move, if it is still the move of the match.
void TakeResult()
{
    const AiPosition searched = state.job->position;
    const SearchResult result = state.job->result;
    Reap(state.job);
    state.phase = Phase::Idle;
    if (PositionFromMatch().hash != searched.hash || game.currentPlayer != state.side)
    {
        return; // the match moved on while it searched
    }
    if (!result.found)
    {
        // Said once: the position cannot change until the game is left.
        if (!state.stuck || state.stuckHash != searched.hash)
        {
            LogLine(state.side == RedSide ? "Red has no move left" : "Green has no move left");
        }
        state.stuck = true;
        state.stuckHash = searched.hash;
        return;
    }
    state.move = result.move;
    state.positionHash = searched.hash;
    state.stepsMade = 0;
    state.pause = ComputerPauseSeconds;
    state.phase = Phase::Selecting;
}

// The step of the move in the mover's own view, as the keys give it.
StepDir OwnView(int side, StepDir redView)
{
    return side == GreenSide ? OppositeDir(redView) : redView;
}

void SelectPiece()
{
    if (PositionFromMatch().hash != state.positionHash)
    {
        state.phase = Phase::Idle;
        return;
    }
    CPlayer& mover = players[state.side];
    mover.Select(mover.pieces[state.move.index].pickName);
    state.pause = ComputerPauseSeconds;
    state.phase = Phase::Stepping;
}

// The next step once the piece is at rest; a move the match no longer
// carries (closed, restarted, taken back) is dropped.
void StepPiece()
{
    CPlayer& mover = players[state.side];
    CPiece* const piece = &mover.pieces[state.move.index];
    if (mover.selected != piece || mover.stepCount != state.stepsMade)
    {
        state.phase = Phase::Idle;
        return;
    }
    if (piece->rollDir != NoStep)
    {
        return;
    }
    if (!game.Step(OwnView(state.side, state.move.StepAt(state.stepsMade))))
    {
        LogLine("The computer's move was refused");
        state.phase = Phase::Idle;
        return;
    }
    ++state.stepsMade;
    if (state.stepsMade >= state.move.Steps())
    {
        state.phase = Phase::Idle; // the step ended the turn
    }
}

// Whether what is under way still belongs to the match.
bool StillWanted()
{
    return game.mode != MainMenu && game.winner == NoWinner && game.currentPlayer == state.side &&
           ComputerPlaysSide(state.side);
}
} // namespace

void ServiceComputerPlayers(float frameSeconds)
{
    Reap(state.abandoned);
    if (state.phase != Phase::Idle && !StillWanted())
    {
        Abandon();
    }
    if (state.phase == Phase::Thinking)
    {
        if (state.job->done.load(std::memory_order_acquire))
        {
            TakeResult();
        }
        return;
    }
    // Play stops in the in-game menu and during the board's turn.
    if (game.mode != Playing || game.boardTurning)
    {
        return;
    }
    const int side = game.currentPlayer;
    if (state.phase == Phase::Idle)
    {
        const bool stuckHere = state.stuck && PositionFromMatch().hash == state.stuckHash;
        if (ComputerPlaysSide(side) && game.winner == NoWinner && state.abandoned == nullptr &&
            AllPiecesAtRest() && !stuckHere)
        {
            StartSearch(side);
        }
        return;
    }
    state.pause -= frameSeconds;
    if (state.pause > 0.0f)
    {
        return;
    }
    if (state.phase == Phase::Selecting)
    {
        SelectPiece();
    }
    else if (state.phase == Phase::Stepping)
    {
        StepPiece();
    }
}

bool ComputerPlayerBusy()
{
    return state.phase != Phase::Idle || state.abandoned != nullptr;
}

bool ComputerThinking(int side)
{
    return state.phase == Phase::Thinking && state.side == side;
}

void StopComputerPlayers()
{
    for (std::unique_ptr<SearchJob>* job : {&state.job, &state.abandoned})
    {
        if (*job != nullptr)
        {
            (*job)->cancel.store(true);
            (*job)->worker.join();
            job->reset();
        }
    }
    state.phase = Phase::Idle;
    state.stepsMade = 0;
}

void ResetComputerPlayers()
{
    StopComputerPlayers();
    state = ComputerState();
}

bool DemonstrationRunning()
{
    return game.mode == Playing && ComputerPlaysSide(RedSide) && ComputerPlaysSide(GreenSide);
}

void SeedComputerPlayers(uint32_t seed)
{
    state.seed = seed;
    state.seeded = true;
}

void SetComputerLimits(Strength strength, const SearchLimits& limits)
{
    state.limits[static_cast<int>(strength)] = limits;
}
