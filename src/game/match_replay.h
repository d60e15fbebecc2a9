// SPDX-License-Identifier: GPL-3.0-or-later
// CMatchReplay: a recorded match to be looked through move by move. It
// holds the moves and every position they pass through, from the starting
// one to the last, worked out once when it is loaded; which of them is
// shown moves forward and back one move at a time or jumps. A move to be
// shown moving is handed out as the steps its piece makes, the commands a
// session plays it by. Pure rules: no time, no drawing.
#pragma once

#include "game/match.h"
#include "game/match_record.h"
#include "game/match_session.h"

#include <cstddef>
#include <vector>

class CMatchReplay
{
  public:
    // The moves made from the starting position with `firstSide` to move.
    // False, with nothing changed, when the rules refuse one of them.
    // Shows the starting position.
    bool Load(int firstSide, const std::vector<CRecordedMove>& moves);
    // The same from a sound position between moves.
    bool Load(const CMatch& start, const std::vector<CRecordedMove>& moves);

    int FirstSide() const { return m_firstSide; }
    const std::vector<CRecordedMove>& Moves() const { return m_moves; }
    size_t MoveCount() const { return m_moves.size(); }

    // How many moves have been made in the position shown: 0 at the start,
    // MoveCount() at the end.
    size_t Shown() const { return m_shown; }
    bool AtStart() const { return m_shown == 0; }
    bool AtEnd() const { return m_shown == m_moves.size(); }
    // The position after `made` moves (clamped to the last).
    const CMatch& Position(size_t made) const;
    const CMatch& ShownPosition() const { return Position(m_shown); }

    // One move on or back; false, changing nothing, at the end or the start.
    bool Forward();
    bool Back();
    // Shows the position after `made` moves (clamped to the last).
    void Seek(size_t made);

    // The steps of move `number` (0-based), each a Step command for its side
    // that names its piece, as a session takes them from another instance:
    // played one by one from Position(number) they reach Position(number + 1).
    std::vector<CCommand> StepsOf(size_t number, CommandOrigin origin) const;

    // The side that makes move `number` (0-based): the side to move in the
    // position before it, so a side that passed makes no move.
    int SideOf(size_t number) const;

  private:
    int m_firstSide = RedSide;
    std::vector<CRecordedMove> m_moves;
    std::vector<CMatch> m_positions = {CMatch()};
    size_t m_shown = 0;
};
