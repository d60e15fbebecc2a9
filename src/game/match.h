// SPDX-License-Identifier: GPL-3.0-or-later
// CMatch: the whole match as one value. The board, every piece's square,
// faces and taken flag, the side to move with the move it is making, and the
// winner. It knows no GL, settings, network, camera or time: whoever holds one
// may copy it, compare it and search it. A step changes it at once; showing
// the roll that follows is the animation's business, not the match's.
//
// Directions are always red's view (board.h). Every refusal changes nothing.
#pragma once

#include "game/board.h"
#include "game/die_orientation.h"

#include <cstdint>
#include <string>

// Why a step is refused, or StepAllowed. Only the rules decide; the interface
// turns a refusal into words (StepRefusalText). RefusedRolling and
// RefusedPeerAway are the session's: the match itself never rolls or waits.
enum StepRefusal : int32_t
{
    StepAllowed = 0,
    RefusedMatchOver,    // the match has a winner
    RefusedNoSelection,  // no piece is selected
    RefusedRolling,      // the previous roll has not ended
    RefusedThirdSegment, // a move turns at most once
    RefusedBadDirection, // not one of the four directions
    RefusedReversal,     // straight back along the previous step
    RefusedNoMovesLeft,  // the move has no step left
    RefusedOffBoard,     // past the board's edge
    RefusedOccupied,     // onto or over one of the side's own pieces
    RefusedEarlyCapture, // onto an opposing piece before the last step
    RefusedPeerAway,     // a network match waits for the other player to come back
};

// One piece: the square it stands on (or stood on when it was taken), its
// faces, and whether it has been taken.
struct CPieceState
{
    SquareIndex square = 0;
    CDieOrientation faces;
    bool captured = false;

    bool operator==(const CPieceState&) const = default;
};

// The move the side to move is making.
struct CMoveState
{
    int32_t selected = -1;  // index of the selected piece, -1 when none is
    int32_t movesLeft = 0;  // steps still owed
    int32_t stepCount = 0;  // steps made
    int32_t segmentCount = 0; // straight segments made
    bool moving = false;    // a step has been made: the selection is fixed
    StepDir history[MaxMoveSteps] = {}; // history[k - 1] holds step k, NoStep past stepCount

    // The latest step, NoStep before the first.
    StepDir LastDirection() const
    {
        return stepCount >= 1 && stepCount <= MaxMoveSteps ? history[stepCount - 1] : NoStep;
    }

    bool operator==(const CMoveState&) const = default;
};

// What one accepted step or undo did: enough for the animation to roll the
// piece from where it stood, for a record to write it down, and for the wire.
struct CStepOutcome
{
    int side = RedSide;
    int index = 0;
    SquareIndex from = 0;
    SquareIndex to = 0;
    StepDir dir = NoStep;     // red's view
    CDieOrientation before;   // the faces before the roll
    int taken = -1;           // the other side's piece index taken, -1 for none
    bool turnEnded = false;   // the move is complete
    bool won = false;         // ... and the mover has won with it
};

struct CMove; // move_gen.h

class CMatch
{
  public:
    // The starting position with red to move: every piece on its home row in
    // its starting orientation, nothing selected, nobody has won.
    CMatch();

    // The starting position with `firstSide` to move (red for a side out of range).
    static CMatch Starting(int firstSide);

    // Reading.
    int SideToMove() const { return m_sideToMove; }
    int Winner() const { return m_winner; }
    bool IsOver() const { return m_winner != NoWinner; }
    const CPieceState& Piece(int side, int index) const { return m_pieces[side][index]; }
    const CMoveState& Move() const { return m_move; }
    // The name on the square, EmptySquare when none (or off the board).
    PickName NameAt(SquareIndex s) const
    {
        if (!IsSquare(s) || m_cells[s] == 0)
        {
            return EmptySquare;
        }
        const int cell = m_cells[s] - 1;
        return PickNameOf(cell / PiecesPerSide, cell % PiecesPerSide);
    }
    // The side and index of the piece on the square; false when it is empty.
    bool PieceAt(SquareIndex s, int* side, int* index) const;
    // The hash of every piece's square and faces and of the side to move:
    // the same position reached by other moves hashes alike.
    uint64_t Hash() const { return m_hash; }
    // The number of steps a piece of the side owes when selected now: 1 for
    // the key, the top face for a die.
    int32_t MovesAtSelection(int side, int index) const;

    // Commands. Select: the side to move's piece `index` becomes the selected
    // one and its steps are fixed from its top face (1 for the key); refused
    // (false) once a step of the move is made, after a win, for a taken
    // piece or an index out of range.
    bool Select(int index);

    // Why the selected piece may not step in `d`, or StepAllowed. The checks
    // run in a fixed order, so the first rule broken is the one named.
    StepRefusal CheckStep(StepDir d) const;

    // One step of the selected piece in `d`: the piece rolls to the next
    // square (taking an opposing piece there on the last step), and when no
    // step is left the move ends: the mover wins or the turn passes.
    StepRefusal Step(StepDir d, CStepOutcome* outcome = nullptr);

    // Takes back the latest step of the move in progress: the piece rolls
    // back. False when no step was made.
    bool Undo(CStepOutcome* outcome = nullptr);

    // A whole legal move of the side to move (from the generator), at once:
    // the same match as selecting the piece and making each step.
    void Play(const CMove& move);

    // Building a match from outside data (a position message, a saved
    // match): these set fields with no rule applied, and the reader must
    // then ask Soundness() and refuse the result unless it is empty.
    void SetPiece(int side, int index, const CPieceState& piece);
    void SetSideToMove(int side);
    void SetWinner(int winner);
    void SetMove(const CMoveState& move);

    // Empty when the match is one the rules can reach, else the first rule it
    // breaks, in words for the log: squares, faces, a taken key and the
    // winner, the move under way and its history.
    std::string Soundness() const;

    bool operator==(const CMatch& other) const;

  private:
    int8_t m_cells[BoardSquares]; // 0 empty, else 1 + side x 9 + index
    CPieceState m_pieces[2][PiecesPerSide];
    int32_t m_sideToMove = RedSide;
    int32_t m_winner = NoWinner;
    CMoveState m_move;
    uint64_t m_hash = 0;

    void PlaceOnBoard();
    void RefreshHash();
    void EndMove(CStepOutcome* outcome);
    bool HasWon(int side) const;
};

// Every piece's square and faces and the side to move, as CMatch::Hash.
uint64_t ComputeMatchHash(const CMatch& match);
