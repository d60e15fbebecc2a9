// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/match_session.h"

#include <utility>

// Runs a live match by passing each command through checks on its origin, side, pause and roll
// before the match itself judges it. A step or undo that succeeds sets m_rolling, which blocks the
// next one until RollFinished, and queues an event; one made here is also queued for the other
// instance. Steps that end a turn are added to the move list while that list is known to be
// complete.
void CMatchSession::Begin(const CMatch& start, SidePlayer red, SidePlayer green, bool redHere,
                          bool greenHere)
{
    m_playedBy[RedSide] = red;
    m_playedBy[GreenSide] = green;
    m_here[RedSide] = redHere;
    m_here[GreenSide] = greenHere;
    m_paused = false;
    m_outbox.clear();
    Replace(start);
}

bool CMatchSession::BeginAfter(int firstSide, const std::vector<CRecordedMove>& moves,
                               SidePlayer red, SidePlayer green, bool redHere, bool greenHere)
{
    CMatch reached;
    int winner = NoWinner;
    MatchEnding ending = MatchEnding::NotFinished;
    // The replay writes to locals, so a refused move leaves the running session as it was.
    if (!IsSide(firstSide) || !ReplayMoves(firstSide, moves, &reached, &winner, &ending))
    {
        return false;
    }
    Begin(reached, red, green, redHere, greenHere);
    // Must follow Begin, whose Replace clears the moves and marks them unknown for a position that
    // is not a starting one.
    m_moves = moves;
    m_firstSide = firstSide;
    m_movesKnown = true;
    return true;
}

void CMatchSession::Replace(const CMatch& match)
{
    m_match = match;
    m_moves.clear();
    m_firstSide = match.SideToMove();
    m_movesKnown = match == CMatch::Starting(match.SideToMove());
    m_rolling = false;
    m_events.push_back({CMatchEvent::Replaced, {}});
}

void CMatchSession::PlayAllHere()
{
    m_here[RedSide] = true;
    m_here[GreenSide] = true;
    m_paused = false;
}

bool CMatchSession::OriginMayMove(const CCommand& command) const
{
    switch (command.origin)
    {
    case CommandOrigin::Person:
        return PersonPlays(command.side);
    case CommandOrigin::Computer:
        return ComputerPlays(command.side);
    case CommandOrigin::Network:
        return IsSide(command.side) && !m_here[command.side];
    }
    return false;
}

StepRefusal CMatchSession::Submit(const CCommand& command)
{
    // Stops steps only; an undo on a finished match goes on to the checks below.
    if (m_match.IsOver() && command.kind == CommandKind::Step)
    {
        return RefusedMatchOver;
    }
    if (!OriginMayMove(command) || command.side != m_match.SideToMove())
    {
        return RefusedNoSelection;
    }
    const bool fromHere = command.origin != CommandOrigin::Network;
    if (command.kind != CommandKind::Select && fromHere && m_paused)
    {
        return RefusedPeerAway;
    }
    // Answered before the roll check and without an event or outbox entry, so a piece can be
    // selected during a roll or a pause.
    if (command.kind == CommandKind::Select)
    {
        return m_match.Select(command.index) ? StepAllowed : RefusedNoSelection;
    }
    if (m_rolling)
    {
        return RefusedRolling;
    }
    CMatchEvent event;
    if (command.kind == CommandKind::Undo)
    {
        if (!m_match.Undo(&event.outcome))
        {
            return RefusedNoSelection;
        }
        event.kind = CMatchEvent::Undone;
    }
    else
    {
        // A step from the other instance names its piece: it selects that
        // piece first, as its own side did there.
        if (!fromHere && m_match.Move().selected != command.index &&
            (m_match.Move().moving || !m_match.Select(command.index)))
        {
            return RefusedNoSelection;
        }
        // Copied before the step, because RecordMove takes the earlier steps from here and the
        // final one from the outcome.
        const CMoveState before = m_match.Move();
        const StepRefusal refusal = m_match.Step(command.dir, &event.outcome);
        if (refusal != StepAllowed)
        {
            return refusal;
        }
        event.kind = CMatchEvent::Stepped;
        if (event.outcome.turnEnded && m_movesKnown)
        {
            RecordMove(before, event.outcome);
        }
    }
    m_rolling = true;
    m_events.push_back(event);
    if (fromHere)
    {
        CCommand sent = command;
        // The index comes from the outcome, as the other instance selects by it and a local step
        // is not checked against its own index.
        sent.index = event.outcome.index;
        m_outbox.push_back(sent);
    }
    return StepAllowed;
}

void CMatchSession::RecordMove(const CMoveState& before, const CStepOutcome& last)
{
    CRecordedMove move;
    move.index = static_cast<int8_t>(last.index);
    // Stops one short of MaxMoveSteps to leave room for the final step: history U, U and a last R
    // give the path UUR with steps 3.
    for (int k = 0; k < before.stepCount && k < MaxMoveSteps - 1; ++k)
    {
        move.path[move.steps++] = before.history[k];
    }
    move.path[move.steps++] = last.dir;
    move.takes = last.taken >= 0;
    move.wins = last.won;
    m_moves.push_back(move);
}

std::vector<CCommand> CMatchSession::TakeOutbox()
{
    return std::exchange(m_outbox, {});
}

std::vector<CMatchEvent> CMatchSession::TakeEvents()
{
    return std::exchange(m_events, {});
}
