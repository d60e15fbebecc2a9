// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/match_session.h"

#include "game/move_gen.h"

#include <utility>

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
    if (!IsSide(firstSide) || !ReplayMoves(firstSide, moves, &reached, &winner, &ending))
    {
        return false;
    }
    Begin(reached, red, green, redHere, greenHere);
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
    m_passedSide = -1;
    m_offerSide = -1;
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
    if (command.kind >= CommandKind::Resign)
    {
        return SubmitAgreement(command);
    }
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
    // The side that made an offer waits for its answer before it moves on,
    // so that the answer meets the position it was asked about on both
    // machines.
    if (command.kind != CommandKind::Select && fromHere && HasPendingOffer() && m_offerHere &&
        m_offerSide == command.side)
    {
        return RefusedOfferWaits;
    }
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
        const CMoveState before = m_match.Move();
        const StepRefusal refusal = m_match.Step(command.dir, &event.outcome);
        if (refusal != StepAllowed)
        {
            return refusal;
        }
        event.kind = CMatchEvent::Stepped;
        m_passedSide = -1;
        m_offerSide = -1;
        if (event.outcome.turnEnded && m_movesKnown)
        {
            RecordMove(before, event.outcome);
        }
        if (event.outcome.turnEnded && !event.outcome.won)
        {
            const int stuck = m_match.SideToMove();
            if (ApplyNoMoveRule(&m_match) == NoMoveOutcome::Passed)
            {
                m_passedSide = stuck;
            }
        }
    }
    m_rolling = true;
    m_events.push_back(event);
    if (fromHere)
    {
        CCommand sent = command;
        sent.index = event.outcome.index;
        m_outbox.push_back(sent);
    }
    return StepAllowed;
}

void CMatchSession::RecordMove(const CMoveState& before, const CStepOutcome& last)
{
    CRecordedMove move;
    move.index = static_cast<int8_t>(last.index);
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

StepRefusal CMatchSession::SubmitAgreement(const CCommand& command)
{
    const int side = command.side;
    if (!IsSide(side))
    {
        return RefusedNoSelection;
    }
    const bool fromHere = command.origin != CommandOrigin::Network;
    // A person here speaks for a side a person plays here; the network for
    // the side played there. The computer neither resigns nor bargains.
    const bool mayAct = command.origin == CommandOrigin::Person
                            ? PersonPlays(side)
                            : command.origin == CommandOrigin::Network && !m_here[side];
    if (!mayAct)
    {
        return RefusedNoSelection;
    }
    if (fromHere && m_paused)
    {
        return RefusedPeerAway;
    }
    const bool bothHere = m_here[RedSide] && m_here[GreenSide];
    const bool otherIsPerson = PlayedBy(1 - side) == Person;
    switch (command.kind)
    {
    case CommandKind::Resign:
        if (!m_match.Resign(side))
        {
            return RefusedMatchOver;
        }
        m_offerSide = -1;
        m_passedSide = -1;
        m_rolling = false;
        m_events.push_back({CMatchEvent::Replaced, {}});
        break;
    case CommandKind::OfferDraw:
    case CommandKind::TakeBack:
        if (command.kind == CommandKind::OfferDraw && (m_match.IsOver() || !otherIsPerson))
        {
            // The computer plays on.
            return m_match.IsOver() ? RefusedMatchOver : RefusedNoSelection;
        }
        if (bothHere)
        {
            if (command.kind == CommandKind::TakeBack && !TakeBackFor(side))
            {
                return RefusedNoSelection;
            }
            if (command.kind == CommandKind::OfferDraw)
            {
                AgreeDrawNow();
            }
            return StepAllowed; // nothing for the wire: nobody is there
        }
        if (HasPendingOffer() ||
            (command.kind == CommandKind::TakeBack && (!m_movesKnown || m_moves.empty())))
        {
            return RefusedNoSelection;
        }
        m_offerKind = command.kind;
        m_offerSide = side;
        m_offerHere = fromHere;
        break;
    case CommandKind::AcceptOffer:
    case CommandKind::DeclineOffer:
    {
        // The answer to the other side's offer, made on the other machine
        // when the answer is made here.
        if (!HasPendingOffer() || m_offerSide != 1 - side || m_offerHere == fromHere)
        {
            return RefusedNoSelection;
        }
        const CommandKind kind = m_offerKind;
        m_offerSide = -1;
        if (command.kind == CommandKind::AcceptOffer)
        {
            if (kind == CommandKind::TakeBack && !TakeBackFor(1 - side))
            {
                return RefusedNoSelection;
            }
            if (kind == CommandKind::OfferDraw && !AgreeDrawNow())
            {
                return RefusedMatchOver;
            }
        }
        break;
    }
    default:
        return RefusedNoSelection;
    }
    if (fromHere)
    {
        m_outbox.push_back(command);
    }
    return StepAllowed;
}

bool CMatchSession::AgreeDrawNow()
{
    if (!m_match.AgreeDraw())
    {
        return false;
    }
    m_offerSide = -1;
    m_passedSide = -1;
    m_rolling = false;
    m_events.push_back({CMatchEvent::Replaced, {}});
    return true;
}

bool CMatchSession::TakeBackFor(int side)
{
    const MatchEnding ending = m_match.Ending();
    if (!m_movesKnown || m_moves.empty() || ending == MatchEnding::Resigned ||
        ending == MatchEnding::AgreedDraw)
    {
        return false;
    }
    // The side that made each move, by the replay (a side with no move passes).
    std::vector<int> movers;
    movers.reserve(m_moves.size());
    CMatch replay = CMatch::Starting(m_firstSide);
    for (const CRecordedMove& move : m_moves)
    {
        movers.push_back(replay.SideToMove());
        replay.Select(move.index);
        for (int k = 0; k < move.steps; ++k)
        {
            replay.Step(move.path[k]);
        }
        ApplyNoMoveRule(&replay);
    }
    // Back to before the side's own last move, with every answer after it.
    size_t kept = m_moves.size();
    while (kept > 0 && movers[kept - 1] != side)
    {
        --kept;
    }
    if (kept == 0)
    {
        return false;
    }
    --kept;
    std::vector<CRecordedMove> moves(m_moves.begin(), m_moves.begin() + static_cast<long>(kept));
    CMatch reached;
    int winner = NoWinner;
    MatchEnding reachedEnding = MatchEnding::NotFinished;
    if (!ReplayMoves(m_firstSide, moves, &reached, &winner, &reachedEnding))
    {
        return false;
    }
    const int first = m_firstSide;
    Replace(reached);
    m_moves = std::move(moves);
    m_firstSide = first;
    m_movesKnown = true;
    return true;
}

bool CMatchSession::EndAsRecorded(MatchEnding ending, int winner)
{
    if (m_match.IsOver() || (ending != MatchEnding::Resigned && ending != MatchEnding::AgreedDraw) ||
        (ending == MatchEnding::Resigned && !IsSide(winner)))
    {
        return false;
    }
    m_match.SetEnding(ending, winner);
    m_offerSide = -1;
    m_rolling = false;
    m_events.push_back({CMatchEvent::Replaced, {}});
    return true;
}
