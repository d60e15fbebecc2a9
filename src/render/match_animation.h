// SPDX-License-Identifier: GPL-3.0-or-later
// CMatchAnimation: how the match is shown moving. The match changes at once
// with each command; this object owns what follows on screen: the roll of a
// piece from the square it left (tipping over its bottom edge, RollSeconds
// a square), the sinking of a taken piece once the piece that took it has
// arrived, and the board's half turn between the players' turns at one
// computer. The frame loop advances it once per frame (Update), before any
// pass draws; drawing and picking only read it.
#pragma once

#include "common/vector.h"
#include "game/match_session.h"

class CMatchAnimation
{
  public:
    // Every piece at rest where `match` has it, nothing sinking, the board
    // at rest turned toward `viewSide`'s player when `turnsBoard` (a game at
    // one computer with a person on each side turns it at every turn).
    void Reset(const CMatch& match, bool turnsBoard);

    // Takes the session's events, advances rolls, sinking and the board's
    // turn by `seconds`, and tells the session when a roll has ended
    // (RollFinished).
    void Update(float seconds, CMatchSession& session);

    bool AtRest() const;       // no piece rolling
    bool BoardTurning() const; // the half turn is under way
    bool InMotion() const;     // a roll, a sinking or the board's turn is under way
};

// The animation of the match this run shows.
extern CMatchAnimation matchAnimation;
