// SPDX-License-Identifier: GPL-3.0-or-later
// CMatchAnimation: how the match is shown moving. The match changes at once
// with each command; this object owns what follows on screen: the roll of a
// piece from the square it left (tipping over its bottom edge, RollSeconds
// a square), the sinking of a taken piece once the piece that took it has
// arrived, and the board's half turn between the players' turns at one
// computer. The frame loop advances it once per frame (Update), before any
// pass draws; drawing and picking only read it (CShownMatch).
#pragma once

#include "audio/sound_player.h"
#include "common/vector.h"
#include "game/match_session.h"

#include <cstdint>

// A roll tips a die a quarter turn; it has ended once the tip passes
// RollCommitDegrees, and the die then stands on its new square.
constexpr float RollDegrees = 90.0f;
constexpr float RollCommitDegrees = 89.0f;

// Seconds a taken piece takes to sink out of sight.
constexpr float CaptureSinkSeconds = 0.6f;

// The board turns at this speed; a half turn takes two seconds.
constexpr double BoardTurnDegreesPerSecond = 90.0;
constexpr double BoardTurnEnd = 180.0;

// The selector's texture offset moves 0.1 units a second and wraps to 0 past 10.
constexpr float SelectorScrollPerSecond = 0.1f;
constexpr float SelectorScrollWrap = 10.0f;

// The roll under way. One piece rolls at a time: the session refuses the
// next step until the animation reports this one finished.
struct CPieceRoll
{
    int32_t side = RedSide;
    int32_t index = -1;     // the rolling piece of `side`; -1 while none rolls
    StepDir dir = NoStep;   // red's view
    SquareIndex from = 0;   // the square it left
    CDieOrientation before; // the faces it left with
    float degrees = 0.0f;   // how far it has tipped, at most RollCommitDegrees
    bool wins = false;      // the step wins the match: the end is heard as it lands

    bool Active() const { return index >= 0; }
    bool Of(int pieceSide, int pieceIndex) const
    {
        return index >= 0 && side == pieceSide && index == pieceIndex;
    }
    // 0 at the roll's start, 1 at its end.
    float Progress() const { return degrees / RollDegrees; }

    bool operator==(const CPieceRoll&) const = default;
};

// The board's half turn between the players' turns: the angle drawn while it
// turns, the angle it rests at (0 or 180), and +1 or -1 for the direction of
// the next turn, which alternates.
struct CBoardTurn
{
    double turnAngle = 0.0;
    double restAngle = 0.0;
    double turnSign = 1.0;
    bool turning = false;

    // One frame of the turn, while it is turning: turnAngle moves by
    // `seconds` x 90 degrees in the direction of turnSign. Passing 180 or 0
    // ends the turn there: both angles take the end value and the sign
    // flips. Exactly 180 or 0 keeps turning.
    void Advance(float seconds);

    // The angle the board is drawn at: turnAngle while it turns, restAngle
    // otherwise.
    float Angle() const { return static_cast<float>(turning ? turnAngle : restAngle); }

    bool operator==(const CBoardTurn&) const = default;
};

class CMatchAnimation
{
  public:
    // Everything at rest where the match has it: no roll under way, no
    // taken piece in sight, the board at rest at 0 and turning +1 next. The
    // selector's drift goes on where it was.
    void Reset();

    // The frame's step, made once per frame before anything is drawn. In
    // this order: what the previous frame moved on once it was shown (the
    // sinking of taken pieces, then the board's turn, which waits for every
    // roll and sinking to end), by that frame's time; the session's events
    // (a step or an undo starts its piece's roll, a capture its taken
    // piece's wait; a step that passes the turn at one computer with a
    // person on each side starts the board's turn and brings the camera back
    // behind the view side; a replaced match puts everything at rest); then
    // the roll under way and the selector's drift by `seconds`. A roll past
    // RollCommitDegrees has ended, and the session hears it (RollFinished).
    // The moments are heard as they happen here: a roll's landing, with the
    // sinking it starts and the match's end it brings, and the board's turn
    // starting.
    // So every pass of a frame shows the same moment: the roll at this
    // frame's time, the sinking and the turn as the previous frame left them.
    void Update(float seconds, CMatchSession& session);

    // Reading.
    const CPieceRoll& Roll() const { return m_roll; }
    // How far a taken piece has sunk: 0 standing, 1 out of sight.
    float Sink(int side, int index) const;
    // Whether a taken piece is still drawn: while the piece that took it
    // rolls onto its square, and after it has arrived until the sink is over.
    // A taken piece that no piece is taking is out of sight.
    bool TakenPieceShows(int side, int index) const;
    const CBoardTurn& Board() const { return m_board; }
    float BoardAngle() const { return m_board.Angle(); }
    float SelectorScroll() const { return m_selectorScroll; }

    bool AtRest() const { return !m_roll.Active(); } // no piece rolling
    bool BoardTurning() const { return m_board.turning; }
    // A roll or a sinking is under way; the board's turn waits for them.
    bool PiecesMoving() const;
    // A roll, a sinking or the board's turn is under way: the next Update
    // changes the picture.
    bool InMotion() const;

    // The board as given: turned to an angle, or turning (tests and
    // benchmarks set up a view so).
    void PlaceBoard(const CBoardTurn& board) { m_board = board; }

    bool operator==(const CMatchAnimation&) const = default;

  private:
    // A taken piece and the piece of the other side that took it, while that
    // piece stands on (or rolls onto) its square.
    struct CTaking
    {
        int8_t taker = -1; // -1: no piece is taking it
        float sink = 0.0f;
        bool operator==(const CTaking&) const = default;
    };

    CPieceRoll m_roll;
    CTaking m_taken[2][PiecesPerSide];
    CBoardTurn m_board;
    float m_selectorScroll = 0.0f;
    float m_lastFrameSeconds = 0.0f; // the time of the frame shown last
    bool m_boardTurnHeard = false;   // the turn under way has been heard starting

    void Apply(const CMatchEvent& event, const CMatchSession& session);
    void StartRoll(const CStepOutcome& outcome);
    void AdvanceRoll(float seconds, CMatchSession& session);
    void HearLanding(const CPieceRoll& landed, const CMatchSession& session) const;
    void AdvanceSinks(float seconds);
    bool TakerArrived(int side, int index) const;
    bool Sinking(int side, int index) const;
};

// The animation of the match this run shows.
extern CMatchAnimation matchAnimation;

// What a frame draws of the match: the session (its match and who plays each
// side) and the animation, both only read. Every pass of the frame, the
// selection pass of picking included, takes one.
struct CShownMatch
{
    const CMatchSession& session;
    const CMatchAnimation& animation;

    const CMatch& Match() const { return session.Match(); }
};

// The match's end won by `winner` as the player here hears it: a loss when a
// person here played the losing side against the computer or the other
// player of a network game; a win otherwise (also between two people at one
// computer, and when the computer plays itself).
SoundEvent MatchEndHeard(const CMatchSession& session, int winner);

// Whether the board turns half around when the turn passes: a game at one
// computer with a person on each side. With the computer on one side the
// view stays behind the person, and a network game behind its own side.
bool BoardTurnsBetweenTurns(const CMatchSession& session);
