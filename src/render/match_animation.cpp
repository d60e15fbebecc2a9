// SPDX-License-Identifier: GPL-3.0-or-later
#include "render/match_animation.h"

#include "common/board_geometry.h"
#include "common/settings.h"
#include "render/view_placement.h"

#include <algorithm>

CMatchAnimation matchAnimation;

void CBoardTurn::Advance(float seconds)
{
    if (!turning)
    {
        return;
    }
    turnAngle += seconds * BoardTurnDegreesPerSecond * turnSign;
    if (turnAngle > BoardTurnEnd)
    {
        turnAngle = restAngle = BoardTurnEnd;
        turnSign = -1.0;
        turning = false;
    }
    else if (turnAngle < 0.0)
    {
        turnAngle = restAngle = 0.0;
        turnSign = 1.0;
        turning = false;
    }
}

SoundEvent MatchEndHeard(const CMatchSession& session, int winner)
{
    const bool lost = session.PersonPlays(1 - winner) && !session.PersonPlays(winner);
    return lost ? SoundEvent::Loss : SoundEvent::Win;
}

bool BoardTurnsBetweenTurns(const CMatchSession& session)
{
    return !settings.networkGame && session.PersonPlays(RedSide) && session.PersonPlays(GreenSide);
}

void CMatchAnimation::Reset()
{
    const float scroll = m_selectorScroll;
    *this = CMatchAnimation();
    m_selectorScroll = scroll;
}

void CMatchAnimation::Update(float seconds, CMatchSession& session)
{
    AdvanceSinks(m_lastFrameSeconds);
    if (m_board.turning && !PiecesMoving())
    {
        m_board.Advance(m_lastFrameSeconds);
    }
    for (const CMatchEvent& event : session.TakeEvents())
    {
        Apply(event, session);
    }
    AdvanceRoll(seconds, session);
    // The board's turn starts once every roll and sinking has ended, and is
    // heard from then, though it is drawn turning from the next frame.
    if (!m_board.turning)
    {
        m_boardTurnHeard = false;
    }
    else if (!m_boardTurnHeard && !PiecesMoving())
    {
        PlaySound(SoundEvent::BoardTurn);
        m_boardTurnHeard = true;
    }
    // The glow drifts while it is drawn: on the side to move's selected
    // piece, which is never a taken one.
    if (session.Match().Move().selected >= 0)
    {
        m_selectorScroll += seconds * SelectorScrollPerSecond;
        if (m_selectorScroll > SelectorScrollWrap)
        {
            m_selectorScroll = 0.0f;
        }
    }
    m_lastFrameSeconds = seconds;
}

void CMatchAnimation::Apply(const CMatchEvent& event, const CMatchSession& session)
{
    if (event.kind == CMatchEvent::Replaced)
    {
        // The pieces stand where the match has them; a taken one is gone.
        m_roll = CPieceRoll();
        for (auto& side : m_taken)
        {
            std::fill(std::begin(side), std::end(side), CTaking());
        }
        return;
    }
    const CStepOutcome& outcome = event.outcome;
    if (!IsSide(outcome.side) || outcome.index < 0 || outcome.index >= PiecesPerSide)
    {
        return;
    }
    StartRoll(outcome);
    m_roll.wins = event.kind == CMatchEvent::Stepped && outcome.won;
    if (event.kind == CMatchEvent::Stepped && outcome.turnEnded && !outcome.won &&
        BoardTurnsBetweenTurns(session))
    {
        // The board turns toward the camera's place behind the view side: a
        // camera flown elsewhere comes back for the next player.
        m_board.turning = true;
        ReturnCameraToViewSide();
    }
}

void CMatchAnimation::StartRoll(const CStepOutcome& outcome)
{
    const int side = outcome.side;
    const int other = 1 - side;
    // A piece leaving a square no longer takes the piece it took there, and
    // a piece taken now no longer takes one either: what they took is gone.
    for (int i = 0; i < PiecesPerSide; ++i)
    {
        if (m_taken[other][i].taker == outcome.index)
        {
            m_taken[other][i] = CTaking();
        }
        if (outcome.taken >= 0 && m_taken[side][i].taker == outcome.taken)
        {
            m_taken[side][i] = CTaking();
        }
    }
    if (outcome.taken >= 0 && outcome.taken < PiecesPerSide)
    {
        m_taken[other][outcome.taken] = {static_cast<int8_t>(outcome.index), 0.0f};
    }
    // A roll that had not ended (the session was told otherwise) ends here.
    m_roll = CPieceRoll();
    m_roll.side = side;
    m_roll.index = outcome.index;
    m_roll.dir = outcome.dir;
    m_roll.from = outcome.from;
    m_roll.before = outcome.before;
}

void CMatchAnimation::AdvanceRoll(float seconds, CMatchSession& session)
{
    if (!m_roll.Active())
    {
        return;
    }
    m_roll.degrees += (RollDegrees / RollSeconds) * seconds;
    if (m_roll.degrees > RollCommitDegrees)
    {
        const CPieceRoll landed = m_roll;
        m_roll = CPieceRoll();
        session.RollFinished();
        HearLanding(landed, session);
    }
}

void CMatchAnimation::HearLanding(const CPieceRoll& landed, const CMatchSession& session) const
{
    const SquareIndex square = session.Match().Piece(landed.side, landed.index).square;
    PlayRollLanded(PickNameOf(landed.side, landed.index), square);
    // The piece it took starts to sink as it arrives.
    for (const CTaking& taken : m_taken[1 - landed.side])
    {
        if (taken.taker == landed.index && taken.sink == 0.0f)
        {
            PlaySound(SoundEvent::Capture);
            break;
        }
    }
    if (landed.wins)
    {
        PlayMatchEnd(MatchEndHeard(session, landed.side), false);
    }
}

bool CMatchAnimation::TakerArrived(int side, int index) const
{
    const int taker = m_taken[side][index].taker;
    return taker >= 0 && !m_roll.Of(1 - side, taker);
}

bool CMatchAnimation::Sinking(int side, int index) const
{
    return m_taken[side][index].sink < 1.0f && TakerArrived(side, index);
}

void CMatchAnimation::AdvanceSinks(float seconds)
{
    for (int side = RedSide; side <= GreenSide; ++side)
    {
        for (int index = 0; index < PiecesPerSide; ++index)
        {
            if (Sinking(side, index))
            {
                CTaking& taken = m_taken[side][index];
                taken.sink = std::min(1.0f, taken.sink + seconds / CaptureSinkSeconds);
            }
        }
    }
}

bool CMatchAnimation::PiecesMoving() const
{
    if (m_roll.Active())
    {
        return true;
    }
    for (int side = RedSide; side <= GreenSide; ++side)
    {
        for (int index = 0; index < PiecesPerSide; ++index)
        {
            if (Sinking(side, index))
            {
                return true;
            }
        }
    }
    return false;
}

float CMatchAnimation::Sink(int side, int index) const
{
    if (!IsSide(side) || index < 0 || index >= PiecesPerSide)
    {
        return 0.0f;
    }
    return m_taken[side][index].sink;
}

bool CMatchAnimation::TakenPieceShows(int side, int index) const
{
    if (!IsSide(side) || index < 0 || index >= PiecesPerSide)
    {
        return false;
    }
    const CTaking& taken = m_taken[side][index];
    return taken.taker >= 0 && taken.sink < 1.0f;
}

bool CMatchAnimation::InMotion() const
{
    return m_board.turning || PiecesMoving();
}
