// SPDX-License-Identifier: GPL-3.0-or-later
// CMatchSession: one match as it is played here. It owns the match value,
// knows who plays each side and which sides are played at this machine, and
// changes the match only through commands. The keyboard, the mouse, the
// computer and the network all submit the same commands with their origin;
// the session checks that the origin may move that side, applies the command,
// and puts every command made here that changed the match in the outbox for
// the other instance, and every change in the events for the animation.
//
// A step starts a roll on screen: until the animation reports it finished
// (RollFinished) the session refuses further steps and undos
// (RefusedRolling), as a die that is still rolling does.
#pragma once

#include "game/match.h"
#include "game/match_record.h"
#include "game/side_player.h"

#include <cstdint>
#include <vector>

enum class CommandKind : int8_t
{
    Select,
    Step,
    Undo,
};

enum class CommandOrigin : int8_t
{
    Person,   // a key or a click at this machine
    Computer, // the computer player here
    Network,  // the other instance
};

// One command. `side` is the side it is for; `index` the piece (Select, and
// Step: a step from the network selects its piece first); `dir` in red's view.
struct CCommand
{
    CommandKind kind = CommandKind::Step;
    CommandOrigin origin = CommandOrigin::Person;
    int32_t side = RedSide;
    int32_t index = 0;
    StepDir dir = NoStep;

    bool operator==(const CCommand&) const = default;
};

// What happened to the match, oldest first: a step or undo with its outcome,
// or the whole match replaced (a new match, or a position taken over).
struct CMatchEvent
{
    enum Kind : int8_t
    {
        Stepped,
        Undone,
        Replaced,
    };
    Kind kind = Replaced;
    CStepOutcome outcome; // Stepped and Undone
};

class CMatchSession
{
  public:
    // A new match from `start`: who plays each side, and which sides are
    // played at this machine (both at one computer, one in a network game).
    void Begin(const CMatch& start, SidePlayer red, SidePlayer green, bool redHere, bool greenHere);

    // A match that goes on after `moves`, made from the starting position
    // with `firstSide` to move (a resumed match); false, with nothing
    // changed, when the rules refuse one of them.
    bool BeginAfter(int firstSide, const std::vector<CRecordedMove>& moves, SidePlayer red,
                    SidePlayer green, bool redHere, bool greenHere);

    const CMatch& Match() const { return m_match; }

    // The whole moves made since the starting position, oldest first, with
    // the side that made the first: what a record of the match holds. A
    // position taken over from elsewhere (Replace) that is not a starting
    // one leaves them unknown (MovesKnown false, Moves empty).
    const std::vector<CRecordedMove>& Moves() const { return m_moves; }
    int FirstSide() const { return m_firstSide; }
    bool MovesKnown() const { return m_movesKnown; }
    SidePlayer PlayedBy(int side) const { return IsSide(side) ? m_playedBy[side] : Person; }
    bool PlayedHere(int side) const { return IsSide(side) && m_here[side]; }
    bool ComputerPlays(int side) const { return PlayedHere(side) && PlayedBy(side) != Person; }
    bool PersonPlays(int side) const { return PlayedHere(side) && PlayedBy(side) == Person; }

    // Applies the command when its origin may move its side: a person's and
    // the computer's only on a side played here by them, the network's only
    // on a side not played here, and only the side to move. Returns why it
    // was refused, or StepAllowed (a refused Select or Undo says
    // RefusedNoSelection).
    StepRefusal Submit(const CCommand& command);

    // A roll under way on screen, and its end.
    bool Rolling() const { return m_rolling; }
    void RollFinished() { m_rolling = false; }

    // A network match waiting for the other player: the sides played here
    // neither step nor take back (RefusedPeerAway).
    void SetPaused(bool paused) { m_paused = paused; }
    bool Paused() const { return m_paused; }

    // Takes over a whole match (the host's position, checked sound by the
    // reader) without sending anything; reported as Replaced.
    void Replace(const CMatch& match);

    // From then on both sides are played here (a network game that lost its
    // other player goes on at one computer).
    void PlayAllHere();

    // The commands made here that changed the match, oldest first, for the
    // wire; taking them empties the outbox.
    std::vector<CCommand> TakeOutbox();
    bool OutboxEmpty() const { return m_outbox.empty(); }

    // The changes since the last call, oldest first; taking them empties the list.
    std::vector<CMatchEvent> TakeEvents();

  private:
    CMatch m_match;
    SidePlayer m_playedBy[2] = {Person, Person};
    bool m_here[2] = {true, true};
    bool m_rolling = false;
    bool m_paused = false;
    std::vector<CCommand> m_outbox;
    std::vector<CMatchEvent> m_events;
    std::vector<CRecordedMove> m_moves;
    int m_firstSide = RedSide;
    bool m_movesKnown = true;

    bool OriginMayMove(const CCommand& command) const;
    // Adds the move that `last` ended, its earlier steps from `before`.
    void RecordMove(const CMoveState& before, const CStepOutcome& last);
};
