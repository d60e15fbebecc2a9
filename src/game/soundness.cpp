// SPDX-License-Identifier: GPL-3.0-or-later
// The one check of a match that came from outside (a position message, a
// saved match): every rule that play keeps must hold of it, or the reader
// refuses it whole. The first rule broken is named, for the log.
#include "game/match.h"

#include <string>

namespace
{
// Checks a whole match position and words the first broken rule as a short sentence; an empty
// string means that no rule was broken. CMatch::Soundness first tests the stored side and winner,
// then runs the piece, winner and move checks, each only while the earlier ones found nothing. The
// order carries meaning: later checks use the side as an index and walk back from squares that an
// earlier check has already held to the board. The match is only read.
const char* SideName(int side)
{
    return side == RedSide ? "red" : "green";
}

std::string PieceName(int side, int index)
{
    if (index == KeyIndex)
    {
        return std::string("the ") + SideName(side) + " key";
    }
    return std::string(SideName(side)) + " die " + std::to_string(index);
}

std::string CheckPieces(const CMatch& match)
{
    // Marks the squares taken by standing pieces of both sides, so a clash between red and green
    // is found as well as one within a side.
    bool held[BoardSquares] = {};
    for (int side = RedSide; side <= GreenSide; ++side)
    {
        for (int index = 0; index < PiecesPerSide; ++index)
        {
            const CPieceState& piece = match.Piece(side, index);
            // Has to come before `held` is indexed with the square below.
            if (!IsSquare(piece.square))
            {
                return PieceName(side, index) + " is off the board";
            }
            if (!IsPossibleOrientation(piece.faces))
            {
                return PieceName(side, index) + " shows faces no die can show";
            }
            // A captured piece must still carry a valid square and faces, but it occupies nothing,
            // so a standing piece may share its square.
            if (piece.captured)
            {
                continue;
            }
            if (held[piece.square])
            {
                return "two pieces stand on square " + std::to_string(piece.square);
            }
            held[piece.square] = true;
        }
    }
    return {};
}

// Whether `side` has won by the position: the other key taken, or its own
// key on the other key's starting square.
bool HasWon(const CMatch& match, int side)
{
    // The captured test on the own key matters because a captured piece keeps a square, which
    // could be the winning one.
    const CPieceState& ownKey = match.Piece(side, KeyIndex);
    return match.Piece(1 - side, KeyIndex).captured ||
           (!ownKey.captured && ownKey.square == WinningSquare(side));
}

std::string CheckWinner(const CMatch& match)
{
    const bool redWon = HasWon(match, RedSide);
    const bool greenWon = HasWon(match, GreenSide);
    if (redWon && greenWon)
    {
        return "both sides have won";
    }
    const int winner = match.Winner();
    if (winner == NoWinner)
    {
        if (redWon || greenWon)
        {
            // Both sides winning was refused above, so exactly one of the two flags is set here.
            const int side = redWon ? RedSide : GreenSide;
            return match.Piece(1 - side, KeyIndex).captured
                       ? PieceName(1 - side, KeyIndex) + " is taken but nobody has won"
                       : PieceName(side, KeyIndex) + " is home but nobody has won";
        }
        return {};
    }
    if (!HasWon(match, winner))
    {
        return std::string(SideName(winner)) + " has won with both keys standing and neither home";
    }
    // A win does not pass the turn, just as CGame::EndTurn returns before switching sides once it
    // finds a winner.
    if (match.SideToMove() != winner)
    {
        return "the winner is not the side that moved last";
    }
    if (!(match.Move() == CMoveState{}))
    {
        return "a move is under way in a finished match";
    }
    return {};
}

// The move under way: its history, its segments and its count of steps,
// which is fixed at selection by the top face the die showed then, and its
// path back to where it started, over empty squares.
std::string CheckMove(const CMatch& match)
{
    const CMoveState& move = match.Move();
    // With nothing selected, the whole move state must equal a fresh one, leftover steps or counts
    // included.
    if (move.selected < 0)
    {
        return move == CMoveState{} ? std::string{} : "a move is under way with nothing selected";
    }
    const int side = match.SideToMove();
    if (move.selected >= PiecesPerSide || match.Piece(side, move.selected).captured)
    {
        return "the selected piece is not on the board";
    }
    // Bounds stepCount before it limits the loops over the history. `moving` must be true exactly
    // when a step was made; a piece selected but not yet moved has zero steps.
    if (move.stepCount < 0 || move.stepCount > MaxMoveSteps || move.movesLeft < 0 ||
        move.moving != (move.stepCount > 0))
    {
        return "the move's counts are out of range";
    }
    int segments = 0;
    for (int k = 0; k < MaxMoveSteps; ++k)
    {
        const StepDir step = move.history[k];
        // Slots past the step count must be empty, so that one move has one representation.
        if (k >= move.stepCount)
        {
            if (step != NoStep)
            {
                return "the move's history is longer than its steps";
            }
            continue;
        }
        if (!IsStepDir(step))
        {
            return "the move's history holds a step that is no direction";
        }
        if (k > 0 && step == OppositeDir(move.history[k - 1]))
        {
            return "the move turns straight back";
        }
        // A segment begins at the first step and at each change of direction. With directions A
        // and B, A A B makes two segments and passes, while A B A makes three and is refused.
        segments += k == 0 || step != move.history[k - 1] ? 1 : 0;
    }
    if (segments != move.segmentCount || segments > 2)
    {
        return "the move's segments do not match its steps";
    }
    const CPieceState& piece = match.Piece(side, move.selected);
    CDieOrientation atSelection = piece.faces;
    SquareIndex square = piece.square;
    // Undoes the steps from the last to the first, rolling the die and moving the square back
    // together. This ends with the faces and the square at selection.
    for (int k = move.stepCount - 1; k >= 0; --k)
    {
        const StepDir back = OppositeDir(move.history[k]);
        atSelection = atSelection.Rolled(back);
        square = StepTarget(square, back);
        // A negative square means off the board, and must be caught before NameAt is asked about
        // it.
        if (square < 0)
        {
            return "the move's path leaves the board";
        }
        // The piece's present square is not tested, only those it came from, its start included.
        if (match.NameAt(square) != EmptySquare)
        {
            return "the move's path crosses a piece";
        }
    }
    // Steps made and steps left must add up to the allowance at selection. A die that showed 3 and
    // has made one step must have two left, whatever its top face shows now.
    const int32_t owed = move.selected == KeyIndex ? 1 : atSelection.top;
    if (move.movesLeft + move.stepCount != owed)
    {
        return move.selected == KeyIndex
                   ? PieceName(side, KeyIndex) + " moves more than one step"
                   : PieceName(side, move.selected) + " moves other than its top face at selection";
    }
    return {};
}
} // namespace

std::string CMatch::Soundness() const
{
    // Comes first because the winner and the side to move are used to pick pieces in the later
    // checks.
    if (!IsSide(m_sideToMove) || (m_winner != NoWinner && !IsSide(m_winner)))
    {
        return "the side to move or the winner is no side";
    }
    std::string fault = CheckPieces(*this);
    if (fault.empty())
    {
        fault = CheckWinner(*this);
    }
    if (fault.empty())
    {
        fault = CheckMove(*this);
    }
    return fault;
}
