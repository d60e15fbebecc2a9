// SPDX-License-Identifier: GPL-3.0-or-later
#include "input/press_queue.h"

#include "game/game.h"
#include "game/player.h"
#include "ui/feedback.h"

#include <deque>

namespace
{
std::deque<StepDir> waiting;

// The die of the side to move, or null.
CPiece* MovingPiece()
{
    if (game.currentPlayer != RedSide && game.currentPlayer != GreenSide)
    {
        return nullptr;
    }
    return players[game.currentPlayer].selected;
}

// The step now; a refusal is shown and drops the presses behind it.
void StepNow(StepDir dir)
{
    if (!game.Step(dir))
    {
        feedback.Refuse(game.lastRefusal);
        waiting.clear();
    }
}
} // namespace

void PressStep(StepDir dir)
{
    const CPiece* const piece = MovingPiece();
    const bool rolling = piece != nullptr && piece->rollDir != NoStep;
    if (game.winner == NoWinner && (rolling || !waiting.empty()))
    {
        // Presses past the steps the move has left would only be refused.
        const size_t stepsLeft = static_cast<size_t>(players[game.currentPlayer].movesLeft);
        if (waiting.size() < stepsLeft)
        {
            waiting.push_back(dir);
        }
        return;
    }
    StepNow(dir);
}

void PlayWaitingPresses()
{
    if (waiting.empty())
    {
        return;
    }
    const CPiece* const piece = MovingPiece();
    if (piece == nullptr || game.winner != NoWinner)
    {
        waiting.clear();
        return;
    }
    if (piece->rollDir != NoStep)
    {
        return;
    }
    const StepDir dir = waiting.front();
    waiting.pop_front();
    StepNow(dir);
}

void ClearWaitingPresses()
{
    waiting.clear();
}

size_t WaitingPresses()
{
    return waiting.size();
}
