// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/match_replay.h"

#include "game/move_gen.h"

#include <algorithm>

// Replays recorded moves through the match rules once, keeps the position after each, and lets a
// caller walk through them. Load builds the positions in a local list and stores it only when each
// move has passed, so a refusal leaves the earlier content in place. After that, stepping and
// seeking change only m_shown, while the lookups read the stored positions and moves by number.
bool CMatchReplay::Load(int firstSide, const std::vector<CRecordedMove>& moves)
{
    return IsSide(firstSide) && Load(CMatch::Starting(firstSide), moves);
}

bool CMatchReplay::Load(const CMatch& start, const std::vector<CRecordedMove>& moves)
{
    if (!start.Soundness().empty())
    {
        return false;
    }
    std::vector<CMatch> positions;
    positions.reserve(moves.size() + 1);
    positions.push_back(start);
    for (const CRecordedMove& move : moves)
    {
        // Each move is played through the rules from the position before
        // it, and must do what its marks say.
        const CMatch& before = positions.back();
        if (before.IsOver() || move.steps < 1 || move.steps > MaxMoveSteps)
        {
            return false;
        }
        CMatch next = before;
        // The path must use up the piece's allowance exactly: with movesLeft at 4, a record of 3
        // or 5 steps is refused before any is played.
        if (!next.Select(move.index) || next.Move().movesLeft != move.steps)
        {
            return false;
        }
        CStepOutcome outcome;
        for (int k = 0; k < move.steps; ++k)
        {
            if (next.Step(move.path[k], &outcome) != StepAllowed)
            {
                return false;
            }
        }
        if ((outcome.taken >= 0) != move.takes || outcome.won != move.wins)
        {
            return false;
        }
        // A side left without a move passes (or the match ends drawn), so
        // the side of the next move is the position's, not the alternation's.
        ApplyNoMoveRule(&next);
        positions.push_back(next);
    }
    m_firstSide = start.SideToMove();
    m_moves = moves;
    // One entry longer than m_moves: entry k is the position before move k.
    m_positions = std::move(positions);
    m_shown = 0;
    return true;
}

const CMatch& CMatchReplay::Position(size_t made) const
{
    // The list holds a position even before the first Load, so size() - 1 does not wrap. After 3
    // moves, asking for 9 gives entry 3.
    return m_positions[std::min(made, m_positions.size() - 1)];
}

bool CMatchReplay::Forward()
{
    if (AtEnd())
    {
        return false;
    }
    ++m_shown;
    return true;
}

bool CMatchReplay::Back()
{
    if (AtStart())
    {
        return false;
    }
    --m_shown;
    return true;
}

void CMatchReplay::Seek(size_t made)
{
    m_shown = std::min(made, m_moves.size());
}

int CMatchReplay::SideOf(size_t number) const
{
    return Position(number).SideToMove();
}

std::vector<CCommand> CMatchReplay::StepsOf(size_t number, CommandOrigin origin) const
{
    std::vector<CCommand> steps;
    if (number >= m_moves.size())
    {
        return steps;
    }
    const CRecordedMove& move = m_moves[number];
    for (int k = 0; k < move.steps && k < MaxMoveSteps; ++k)
    {
        CCommand step;
        step.kind = CommandKind::Step;
        step.origin = origin;
        step.side = SideOf(number);
        step.index = move.index;
        step.dir = move.path[k];
        steps.push_back(step);
    }
    return steps;
}
