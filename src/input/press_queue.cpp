// SPDX-License-Identifier: GPL-3.0-or-later
#include "input/press_queue.h"

#include "common/match_state.h"
#include "common/translate.h"
#include "ui/feedback.h"

#include <deque>

namespace
{
std::deque<StepDir> waiting; // in the mover's own view

// A command of the person here for the side to move and its selected piece.
CCommand PersonCommand(CommandKind kind, StepDir ownViewDir)
{
    const CMatch& match = matchSession->Match();
    const int side = match.SideToMove();
    return {kind, CommandOrigin::Person, side, match.Move().selected, ToRedView(side, ownViewDir)};
}

// The step now; a refusal is shown and drops the presses behind it. With
// nothing selected, a roll still under way is the last move's: the press
// lacks a selection, not patience.
void StepNow(StepDir dir)
{
    StepRefusal refusal = matchSession->Submit(PersonCommand(CommandKind::Step, dir));
    if (refusal == RefusedRolling && matchSession->Match().Move().selected < 0)
    {
        refusal = RefusedNoSelection;
    }
    if (refusal != StepAllowed)
    {
        feedback.Refuse(refusal);
        waiting.clear();
    }
}
} // namespace

void PressStep(StepDir dir)
{
    const CMatch& match = matchSession->Match();
    const bool rolling = match.Move().selected >= 0 && matchSession->Rolling();
    if (!match.IsOver() && (rolling || !waiting.empty()))
    {
        // Presses past the steps the move has left would only be refused.
        const int stepsLeft = match.Move().movesLeft;
        if (stepsLeft > 0 && waiting.size() < static_cast<size_t>(stepsLeft))
        {
            waiting.push_back(dir);
        }
        return;
    }
    StepNow(dir);
}

void PressUndo()
{
    const bool droppedPresses = !waiting.empty();
    waiting.clear();
    const StepRefusal refusal = matchSession->Submit(PersonCommand(CommandKind::Undo, NoStep));
    if (refusal == StepAllowed || droppedPresses)
    {
        return;
    }
    if (refusal == RefusedNoSelection)
    {
        feedback.Tell(_(NothingToUndoText));
        return;
    }
    feedback.Refuse(refusal);
}

void PlayWaitingPresses()
{
    if (waiting.empty())
    {
        return;
    }
    const CMatch& match = matchSession->Match();
    if (match.Move().selected < 0 || match.IsOver())
    {
        waiting.clear();
        return;
    }
    if (matchSession->Rolling())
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
