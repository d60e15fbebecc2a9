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
    // The match's end and its take back, for `side` at any turn:
    Resign,        // `side` gives the match up
    OfferDraw,     // `side` offers a draw: agreed at once when both sides are people here
    TakeBack,      // `side` asks for its last whole move back: done at once at one computer
    AcceptOffer,   // `side` accepts the other side's draw offer or take back request
    DeclineOffer,  // `side` declines it
};

enum class CommandOrigin : int8_t
{
    Person,   // a key or a click at this machine
    Computer, // the computer player here
    Network,  // the other instance
};

// One command. `side` is the side it is for; `index` the piece (Select, and
// Step: a step from the network selects its piece first); `dir` in red's view.
//
// At one computer a take back or a draw offer between two people is done
// at once. In a network game it is an offer that waits (PendingOffer) for
// the other side's AcceptOffer or DeclineOffer; the side that made it
// takes no step meanwhile (RefusedOfferWaits), and the other side's step
// clears it.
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
    // The whole move that has just made the other side pass: the side that
    // passed, or -1 when the last whole move made nobody pass. Cleared by the
    // next step.
    int PassedSide() const { return m_passedSide; }
    // A draw offer or a take back request that waits for an answer: its
    // kind (OfferDraw or TakeBack) and the side that made it, and whether it
    // was made here. HasPendingOffer is false when none waits.
    bool HasPendingOffer() const { return m_offerSide >= 0; }
    CommandKind PendingOfferKind() const { return m_offerKind; }
    int PendingOfferSide() const { return m_offerSide; }
    bool PendingOfferMadeHere() const { return m_offerHere; }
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

    // The match goes on as a record ended it: resigned (`winner` won) or
    // agreed drawn, which the moves alone do not show. False, with nothing
    // changed, once the match is over or for another ending.
    bool EndAsRecorded(MatchEnding ending, int winner);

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

    int m_passedSide = -1;
    CommandKind m_offerKind = CommandKind::OfferDraw;
    int m_offerSide = -1;
    bool m_offerHere = false;

    bool OriginMayMove(const CCommand& command) const;
    StepRefusal SubmitAgreement(const CCommand& command);
    // Takes back the last whole moves until `side` is to move again, having
    // taken back at least one of its own; false, with nothing changed, when
    // that cannot be done.
    bool TakeBackFor(int side);
    bool AgreeDrawNow();
    // Adds the move that `last` ended, its earlier steps from `before`.
    void RecordMove(const CMoveState& before, const CStepOutcome& last);
};
