// SPDX-License-Identifier: GPL-3.0-or-later
#include "ai/computer_player.h"

#include "common/log.h"
#include "common/match_state.h"
#include "common/settings.h"
#include "common/translate.h"
#include "platform/sys_thread.h"

#include <atomic>
#include <cmath>
#include <memory>
#include <random>
#include <thread>

namespace
{
// One search on its worker thread. The thread writes `result` and then sets
// `done`; the frame loop reads `result` only after seeing `done` and joining.
struct SearchJob
{
    CMatch match;
    SearchResult result;
    std::atomic<bool> cancel{false};
    std::atomic<bool> done{false};
    std::thread worker;
};

enum class Phase
{
    Idle,      // nothing under way for the side to move
    Thinking,  // a search runs for the job's match
    Selecting, // the move is known; its piece is selected after a pause
    Stepping,  // the piece is selected; one step each time its roll ends
};

struct ComputerState
{
    Phase phase = Phase::Idle;
    int side = RedSide;
    std::unique_ptr<SearchJob> job;       // the search under way or finished
    std::unique_ptr<SearchJob> abandoned; // a cancelled search still ending
    CMove move;
    uint64_t positionHash = 0; // of the match the move was found for
    bool stuck = false;        // the side to move in `stuckHash` has no move
    uint64_t stuckHash = 0;
    int stepsMade = 0;
    float pause = 0.0f;
    uint32_t seed = 0;
    bool seeded = false;
    bool demonstrationWon = false; // a demonstration's match is over
    float sinceDemonstrationWon = 0.0f;
    // A suggestion for a person: the search under way, then its move while
    // the position it was found for stands.
    std::unique_ptr<SearchJob> suggestionJob;
    bool suggestionShown = false;
    CMove suggestion;
    uint64_t suggestionHash = 0;
    int suggestionSide = RedSide;
    SearchLimits limits[3] = {PlayLimits(Strength::Easy), PlayLimits(Strength::Medium),
                              PlayLimits(Strength::Hard)};
};

ComputerState state;

// The pause before the selection, and the one before the first step.
float SelectPause()
{
    return settings.players.computerPace == FastPace ? FastSelectPauseSeconds
                                                     : ComputerPauseSeconds;
}

float StepPause()
{
    return settings.players.computerPace == FastPace ? FastStepPauseSeconds : ComputerPauseSeconds;
}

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
    job->match = matchSession->Match();
    const Strength strength = StrengthOf(matchSession->PlayedBy(side));
    const SearchLimits limits = state.limits[static_cast<int>(strength)];
    const uint32_t seed = NextSeed();
    SearchJob* const raw = job.get();
    raw->worker = std::thread(
        [raw, strength, limits, seed]
        {
            // The frame loop and the GL driver go first; the search's
            // helper threads start at this priority too.
            SysLowerThreadPriority();
            raw->result = ChooseMove(raw->match, strength, limits, seed, &raw->cancel);
            raw->done.store(true, std::memory_order_release);
        });
    state.job = std::move(job);
    state.side = side;
    state.phase = Phase::Thinking;
}

// Takes the finished search's move, if it is still the move of the match.
void TakeResult()
{
    const uint64_t searched = state.job->match.Hash();
    const SearchResult result = state.job->result;
    Reap(state.job);
    state.phase = Phase::Idle;
    const CMatch& match = matchSession->Match();
    if (match.Hash() != searched || match.SideToMove() != state.side)
    {
        return; // the match moved on while it searched
    }
    if (!result.found)
    {
        // Said once: the position cannot change until the game is left.
        if (!state.stuck || state.stuckHash != searched)
        {
            LogLine(state.side == RedSide ? "Red has no move left" : "Green has no move left");
        }
        state.stuck = true;
        state.stuckHash = searched;
        return;
    }
    state.move = result.move;
    state.positionHash = searched;
    state.stepsMade = 0;
    state.pause = SelectPause();
    state.phase = Phase::Selecting;
}

// The computer's command for its side: `dir` in red's view, as the move has it.
CCommand CommandFor(CommandKind kind, StepDir dir = NoStep)
{
    return {kind, CommandOrigin::Computer, state.side, state.move.index, dir};
}

void SelectPiece()
{
    if (matchSession->Match().Hash() != state.positionHash ||
        matchSession->Submit(CommandFor(CommandKind::Select)) != StepAllowed)
    {
        state.phase = Phase::Idle;
        return;
    }
    state.pause = StepPause();
    state.phase = Phase::Stepping;
}

// The next step once the roll of the last one has ended; a move the match no
// longer carries (closed, restarted, taken back) is dropped.
void StepPiece()
{
    const CMoveState& move = matchSession->Match().Move();
    if (move.selected != state.move.index || move.stepCount != state.stepsMade)
    {
        state.phase = Phase::Idle;
        return;
    }
    if (matchSession->Rolling())
    {
        return;
    }
    if (matchSession->Submit(CommandFor(CommandKind::Step, state.move.StepAt(state.stepsMade))) !=
        StepAllowed)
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
    const CMatch& match = matchSession->Match();
    return screen->mode != MainMenu && !match.IsOver() && match.SideToMove() == state.side &&
           matchSession->ComputerPlays(state.side);
}
// Takes a finished suggestion's move when the position still stands; a
// suggestion shown is dropped once the position changes.
void ServiceSuggestion()
{
    const CMatch& match = matchSession->Match();
    if (state.suggestionJob != nullptr && state.suggestionJob->done.load(std::memory_order_acquire))
    {
        const uint64_t searched = state.suggestionJob->match.Hash();
        const int side = state.suggestionJob->match.SideToMove();
        const SearchResult result = state.suggestionJob->result;
        Reap(state.suggestionJob);
        if (result.found && match.Hash() == searched && match.SideToMove() == side)
        {
            state.suggestion = result.move;
            state.suggestionHash = searched;
            state.suggestionSide = side;
            state.suggestionShown = true;
        }
    }
    if (state.suggestionShown &&
        (screen->mode == MainMenu || match.IsOver() || match.Hash() != state.suggestionHash ||
         match.SideToMove() != state.suggestionSide))
    {
        state.suggestionShown = false;
    }
}

// Times a won demonstration's wait; any other state ends it.
void TimeDemonstration(float frameSeconds)
{
    if (DemonstrationRunning() && matchSession->Match().IsOver())
    {
        if (state.demonstrationWon)
        {
            state.sinceDemonstrationWon += frameSeconds;
        }
        state.demonstrationWon = true; // the wait starts with the frame that saw the win
        return;
    }
    state.demonstrationWon = false;
    state.sinceDemonstrationWon = 0.0f;
}
} // namespace

void ServiceComputerPlayers(float frameSeconds)
{
    Reap(state.abandoned);
    TimeDemonstration(frameSeconds);
    ServiceSuggestion();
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
    // Play stops in the in-game menu. (The board turns only between two
    // persons' turns, never before or during the computer's.)
    if (screen->mode != Playing)
    {
        return;
    }
    const CMatch& match = matchSession->Match();
    const int side = match.SideToMove();
    if (state.phase == Phase::Idle)
    {
        const bool stuckHere = state.stuck && match.Hash() == state.stuckHash;
        if (matchSession->ComputerPlays(side) && !match.IsOver() && state.abandoned == nullptr &&
            !matchSession->Rolling() && !stuckHere)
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
    return state.phase != Phase::Idle || state.abandoned != nullptr || state.demonstrationWon ||
           state.suggestionJob != nullptr;
}

SuggestionAnswer RequestSuggestion()
{
    const CMatch& match = matchSession->Match();
    const int side = match.SideToMove();
    if (screen->mode == MainMenu || match.IsOver() || !matchSession->PersonPlays(side))
    {
        return SuggestionAnswer::NotYourTurn;
    }
    if (match.Move().stepCount > 0)
    {
        return SuggestionAnswer::MoveBegun;
    }
    if (state.suggestionJob != nullptr || SuggestionShown(nullptr))
    {
        return SuggestionAnswer::Started; // under way or shown already
    }
    auto job = std::make_unique<SearchJob>();
    job->match = match;
    const SearchLimits limits = state.limits[static_cast<int>(Strength::Medium)];
    const uint32_t seed = NextSeed();
    SearchJob* const raw = job.get();
    raw->worker = std::thread(
        [raw, limits, seed]
        {
            SysLowerThreadPriority();
            raw->result = ChooseMove(raw->match, Strength::Medium, limits, seed, &raw->cancel);
            raw->done.store(true, std::memory_order_release);
        });
    state.suggestionJob = std::move(job);
    return SuggestionAnswer::Started;
}

bool SuggestionPending()
{
    return state.suggestionJob != nullptr;
}

bool SuggestionShown(CMove* move)
{
    const CMatch& match = matchSession->Match();
    if (!state.suggestionShown || match.IsOver() || match.Hash() != state.suggestionHash ||
        match.SideToMove() != state.suggestionSide)
    {
        return false;
    }
    if (move != nullptr)
    {
        *move = state.suggestion;
    }
    return true;
}

int DemonstrationSecondsLeft()
{
    if (!state.demonstrationWon)
    {
        return 0;
    }
    const float left = DemonstrationRestartSeconds - state.sinceDemonstrationWon;
    return left > 0.0f ? static_cast<int>(std::ceil(left)) : 0;
}

bool TakeDemonstrationRestart()
{
    if (!state.demonstrationWon || state.sinceDemonstrationWon < DemonstrationRestartSeconds)
    {
        return false;
    }
    state.demonstrationWon = false;
    state.sinceDemonstrationWon = 0.0f;
    return true;
}

bool ComputerThinking(int side)
{
    return state.phase == Phase::Thinking && state.side == side;
}

std::string StrengthName(SidePlayer player)
{
    switch (player)
    {
    case ComputerEasy:
        return N_("Easy");
    case ComputerMedium:
        return N_("Medium");
    case ComputerHard:
        return N_("Hard");
    default:
        return "";
    }
}

void StopComputerPlayers()
{
    for (std::unique_ptr<SearchJob>* job : {&state.job, &state.abandoned, &state.suggestionJob})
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
    state.suggestionShown = false;
}

void ResetComputerPlayers()
{
    StopComputerPlayers();
    state = ComputerState();
}

bool DemonstrationRunning()
{
    return screen->mode == Playing && matchSession->ComputerPlays(RedSide) &&
           matchSession->ComputerPlays(GreenSide);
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
