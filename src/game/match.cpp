// SPDX-License-Identifier: GPL-3.0-or-later
// The step rules: selection, where the selected piece may go, when it takes,
// how a step is taken back, the end of a move and victory.
#include "game/match.h"

#include "game/move_gen.h"

#include <algorithm>
#include <cstring>

namespace
{
// Runs one match on an array of cell codes and a list of pieces that have to agree, with a
// position hash kept beside them by XOR. Select starts a move, Step asks CheckStep and then rolls
// the piece, and the last step goes through EndMove, which names a winner or hands over the turn.
// Undo rolls steps back while the move is incomplete. Play makes a whole generated move at once,
// and Make and Unmake wrap it so that a search can try a move and restore the position. SetPiece
// rebuilds cells and hash from the pieces instead of adjusting them.
constexpr int Faces = 6;
constexpr int32_t KeyMoves = 1;

// Codes start at 1 so that 0 can mean an empty square. Green's index 4 gives 1 + 1 * 9 + 4 = 14;
// readers subtract 1 and get the side from 13 / 9 = 1 and the index from 13 % 9 = 4.
int8_t CellOf(int side, int index)
{
    return static_cast<int8_t>(1 + side * PiecesPerSide + index);
}

// One random word per (side, index, square, top face, +z face) and one for
// green to move, from a fixed seed so that every run hashes alike.
struct ZobristTable
{
    uint64_t piece[2][PiecesPerSide][BoardSquares][Faces][Faces];
    uint64_t greenToMove;
};

// Advances the caller's state, then scrambles a copy of it into the result. The unsigned
// arithmetic is meant to wrap.
constexpr uint64_t SplitMix(uint64_t* state)
{
    uint64_t z = (*state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

constexpr ZobristTable MakeZobrist()
{
    ZobristTable t{};
    uint64_t state = 0x56616C646F72616Eull;
    // The nesting order decides which word each slot receives, so reordering these loops changes
    // the hashes.
    for (auto& side : t.piece)
        for (auto& index : side)
            for (auto& square : index)
                for (auto& top : square)
                    for (uint64_t& word : top)
                    {
                        word = SplitMix(&state);
                    }
    t.greenToMove = SplitMix(&state);
    return t;
}

// Made while compiling: read-only data, the same words every run.
constexpr ZobristTable Zobrist = MakeZobrist();

uint64_t PieceKey(int side, int index, const CPieceState& piece)
{
    // A key of 0 leaves an XOR unchanged, so a taken or out-of-range piece adds nothing to the
    // hash. The tests also keep the lookup in bounds: faces run from 1 to 6, the table from 0 to
    // 5.
    if (piece.captured || !IsSquare(piece.square) || piece.faces.top < 1 ||
        piece.faces.top > Faces || piece.faces.posZ < 1 || piece.faces.posZ > Faces)
    {
        return 0;
    }
    return Zobrist.piece[side][index][piece.square][piece.faces.top - 1][piece.faces.posZ - 1];
}
} // namespace

// Builds from nothing the value that Step, Undo, Play and PassTurn maintain by XORing words in and
// out. Both ways must agree, so a new term here needs a matching update in those methods.
uint64_t ComputeMatchHash(const CMatch& match)
{
    uint64_t hash = match.SideToMove() == GreenSide ? Zobrist.greenToMove : 0;
    for (int side = RedSide; side <= GreenSide; ++side)
    {
        for (int index = 0; index < PiecesPerSide; ++index)
        {
            hash ^= PieceKey(side, index, match.Piece(side, index));
        }
    }
    return hash;
}

CMatch::CMatch()
{
    for (int side = RedSide; side <= GreenSide; ++side)
    {
        for (int index = 0; index < PiecesPerSide; ++index)
        {
            m_pieces[side][index] = {StartSquare(side, index), StartingOrientation(side, index),
                                     false};
        }
    }
    // m_cells has no initializer, so this call gives it its first defined contents.
    PlaceOnBoard();
    RefreshHash();
}

CMatch CMatch::Starting(int firstSide)
{
    CMatch match;
    match.m_sideToMove = firstSide == GreenSide ? GreenSide : RedSide;
    // The constructor hashed the position with red to move, so the hash is stale if green starts.
    match.RefreshHash();
    return match;
}

void CMatch::PlaceOnBoard()
{
    std::memset(m_cells, 0, sizeof m_cells);
    for (int side = RedSide; side <= GreenSide; ++side)
    {
        for (int index = 0; index < PiecesPerSide; ++index)
        {
            const CPieceState& piece = m_pieces[side][index];
            // A taken piece keeps its last square in m_pieces but must not occupy a cell. If two
            // pieces claim one square, the later one in this loop holds it.
            if (!piece.captured && IsSquare(piece.square))
            {
                m_cells[piece.square] = CellOf(side, index);
            }
        }
    }
}

void CMatch::RefreshHash()
{
    m_hash = ComputeMatchHash(*this);
}

bool CMatch::PieceAt(SquareIndex s, int* side, int* index) const
{
    // The range test has to come before the read of m_cells. On false, side and index are left as
    // they were.
    if (!IsSquare(s) || m_cells[s] == 0)
    {
        return false;
    }
    *side = (m_cells[s] - 1) / PiecesPerSide;
    *index = (m_cells[s] - 1) % PiecesPerSide;
    return true;
}

int32_t CMatch::MovesAtSelection(int side, int index) const
{
    return index == KeyIndex ? KeyMoves : m_pieces[side][index].faces.top;
}

bool CMatch::Select(int index)
{
    if (IsOver() || m_move.moving || index < 0 || index >= PiecesPerSide ||
        m_pieces[m_sideToMove][index].captured)
    {
        return false;
    }
    // Starting from a fresh state lets the player change the selection freely until the first step
    // sets moving.
    m_move = CMoveState{};
    m_move.selected = index;
    // The count is fixed now because each roll can change the top face: a die selected with 3 on
    // top owes three steps, whatever faces come up on the way.
    m_move.movesLeft = MovesAtSelection(m_sideToMove, index);
    return true;
}

StepRefusal CMatch::CheckStep(StepDir d) const
{
    if (IsOver())
    {
        return RefusedMatchOver;
    }
    // Testing for a negative selection first keeps -1 from being used as an index into m_pieces.
    if (m_move.selected < 0 || m_pieces[m_sideToMove][m_move.selected].captured)
    {
        return RefusedNoSelection;
    }
    const StepDir last = m_move.LastDirection();
    // This runs before the direction is validated, so after two segments a reversal, or a value
    // that is no direction at all, is also reported as a third segment.
    if (m_move.segmentCount >= 2 && d != last)
    {
        return RefusedThirdSegment;
    }
    if (!IsStepDir(d))
    {
        return RefusedBadDirection;
    }
    if (last != NoStep && d == OppositeDir(last))
    {
        return RefusedReversal;
    }
    // The stepCount bound also keeps the write to history in Step inside the array.
    if (m_move.movesLeft < 1 || m_move.stepCount >= MaxMoveSteps)
    {
        return RefusedNoMovesLeft;
    }
    const SquareIndex target = StepTarget(m_pieces[m_sideToMove][m_move.selected].square, d);
    if (target < 0)
    {
        return RefusedOffBoard;
    }
    if (m_cells[target] == 0)
    {
        return StepAllowed;
    }
    // Only the last step of a move may end on an opposing piece.
    const int heldSide = (m_cells[target] - 1) / PiecesPerSide;
    if (heldSide == m_sideToMove)
    {
        return RefusedOccupied;
    }
    // With two steps left, an opposing piece on the target gives RefusedEarlyCapture; with one
    // left, the same step is allowed and takes it.
    return m_move.movesLeft == 1 ? StepAllowed : RefusedEarlyCapture;
}

StepRefusal CMatch::Step(StepDir d, CStepOutcome* outcome)
{
    const StepRefusal refusal = CheckStep(d);
    // Nothing has been changed yet, so a refusal leaves both the match and outcome untouched.
    if (refusal != StepAllowed)
    {
        return refusal;
    }
    const int side = m_sideToMove;
    const int index = m_move.selected;
    CPieceState& piece = m_pieces[side][index];
    CStepOutcome done;
    done.side = side;
    done.index = index;
    // The square and faces are copied here because piece is a reference and is overwritten below.
    done.from = piece.square;
    done.to = StepTarget(piece.square, d);
    done.dir = d;
    done.before = piece.faces;
    // CheckStep has ruled out the side's own pieces, so an occupied target holds an opposing one
    // and only its index needs decoding.
    if (m_cells[done.to] != 0)
    {
        done.taken = (m_cells[done.to] - 1) % PiecesPerSide;
        // The key must be taken out before captured is set: afterwards PieceKey returns 0 and the
        // piece's word would stay in the hash.
        m_hash ^= PieceKey(1 - side, done.taken, m_pieces[1 - side][done.taken]);
        m_pieces[1 - side][done.taken].captured = true;
    }
    // XOR with the old key removes it; the XOR after the roll adds the new one. Both square and
    // faces must change between the two.
    m_hash ^= PieceKey(side, index, piece);
    m_cells[done.from] = 0;
    m_cells[done.to] = CellOf(side, index);
    piece.square = done.to;
    piece.faces = piece.faces.Rolled(d);
    m_hash ^= PieceKey(side, index, piece);

    // This has to read LastDirection before the new step is stored. The path up, up, left counts
    // segments 1, 1, 2.
    if (m_move.stepCount == 0 || m_move.LastDirection() != d)
    {
        ++m_move.segmentCount;
    }
    m_move.history[m_move.stepCount] = d;
    ++m_move.stepCount;
    --m_move.movesLeft;
    m_move.moving = true;
    if (m_move.movesLeft == 0)
    {
        // EndMove clears m_move, so outcome already holds the side and index, and nothing after
        // this call may rely on the selection.
        EndMove(&done);
    }
    if (outcome != nullptr)
    {
        *outcome = done;
    }
    return StepAllowed;
}

bool CMatch::Undo(CStepOutcome* outcome)
{
    const StepDir last = m_move.LastDirection();
    // A completed move cannot be undone here, because EndMove has cleared the history. So Undo
    // never has to bring a taken piece back: a capture happens only on the last step.
    if (IsOver() || m_move.selected < 0 || !IsStepDir(last))
    {
        return false;
    }
    const int side = m_sideToMove;
    CPieceState& piece = m_pieces[side][m_move.selected];
    const StepDir back = OppositeDir(last);
    const SquareIndex to = StepTarget(piece.square, back);
    // The square just left is empty in normal play; the test matters for a move state put in
    // through SetMove.
    if (to < 0 || m_cells[to] != 0)
    {
        return false;
    }
    CStepOutcome done;
    done.side = side;
    done.index = m_move.selected;
    done.from = piece.square;
    done.to = to;
    done.dir = back;
    done.before = piece.faces;
    m_hash ^= PieceKey(side, m_move.selected, piece);
    m_cells[piece.square] = 0;
    m_cells[to] = CellOf(side, m_move.selected);
    piece.square = to;
    piece.faces = piece.faces.Rolled(back);
    m_hash ^= PieceKey(side, m_move.selected, piece);

    const int32_t s = m_move.stepCount;
    // A step that continued a straight segment leaves the segment count.
    const bool continuedStraight = s > 1 && m_move.history[s - 2] == m_move.history[s - 1];
    // Undoing the last step of up, up, left brings the count from 2 to 1. Undoing the second of
    // up, up keeps it at 1, and undoing a lone first step brings it to 0.
    if (!continuedStraight)
    {
        --m_move.segmentCount;
    }
    // Equality compares the whole history array, so an undone step must be wiped for the match to
    // equal one where it was never made.
    m_move.history[s - 1] = NoStep;
    ++m_move.movesLeft;
    m_move.stepCount = s - 1;
    // Once the first step is undone, Select accepts another piece again.
    m_move.moving = m_move.stepCount > 0;
    if (outcome != nullptr)
    {
        *outcome = done;
    }
    return true;
}

bool CMatch::HasWon(int side) const
{
    // A side wins by taking the other key or by having its own key on its winning square; another
    // piece on that square does not count.
    const int other = 1 - side;
    return m_pieces[other][KeyIndex].captured ||
           m_cells[WinningSquare(side)] == CellOf(side, KeyIndex);
}

void CMatch::EndMove(CStepOutcome* outcome)
{
    m_move = CMoveState{};
    outcome->turnEnded = true;
    // After a win the turn is not passed and the hash keeps the same side to move. Play does the
    // same, so both routes give equal matches.
    if (HasWon(m_sideToMove))
    {
        m_winner = m_sideToMove;
        outcome->won = true;
        return;
    }
    m_sideToMove = 1 - m_sideToMove;
    m_hash ^= Zobrist.greenToMove;
}

// Applies no rule and no range check: the move must be legal, and move.from must be the square the
// piece stands on.
void CMatch::Play(const CMove& move)
{
    const int side = m_sideToMove;
    const int other = 1 - side;
    CPieceState& piece = m_pieces[side][move.index];
    m_hash ^= PieceKey(side, move.index, piece);
    // Rolls do not commute, so the faces must be turned step by step in path order, although the
    // square jumps straight to the end.
    for (int k = 0; k < move.Steps(); ++k)
    {
        piece.faces = piece.faces.Rolled(move.StepAt(k));
    }
    const int8_t held = m_cells[move.to];
    if (held != 0)
    {
        const int taken = (held - 1) % PiecesPerSide;
        // As in Step, the key comes out while the piece still counts as untaken.
        m_hash ^= PieceKey(other, taken, m_pieces[other][taken]);
        m_pieces[other][taken].captured = true;
    }
    m_cells[move.from] = 0;
    m_cells[move.to] = CellOf(side, move.index);
    piece.square = move.to;
    m_hash ^= PieceKey(side, move.index, piece);
    m_move = CMoveState{};
    if (HasWon(side))
    {
        m_winner = side;
        return;
    }
    m_sideToMove = other;
    m_hash ^= Zobrist.greenToMove;
}

// Saves only what Play can change: the moved piece, the index of a taken one, the turn, the
// winner, the move state and the hash.
void CMatch::Make(const CMove& move, CMatchUndo* undo)
{
    undo->moved = m_pieces[m_sideToMove][move.index];
    undo->sideToMove = m_sideToMove;
    undo->winner = m_winner;
    undo->move = m_move;
    undo->hash = m_hash;
    // Read before Play, which overwrites this cell with the moving piece.
    const int8_t held = m_cells[move.to];
    undo->taken = held != 0 ? (held - 1) % PiecesPerSide : -1;
    Play(move);
}

// Expects the position exactly as the matching Make left it, so nested moves must be unmade in
// reverse order.
void CMatch::Unmake(const CMove& move, const CMatchUndo& undo)
{
    const int side = undo.sideToMove;
    m_cells[move.to] = 0;
    if (undo.taken >= 0)
    {
        // Capture left the taken piece's square and faces alone, so clearing the flag and
        // rewriting its cell restores it fully.
        m_pieces[1 - side][undo.taken].captured = false;
        m_cells[move.to] = CellOf(1 - side, undo.taken);
    }
    m_pieces[side][move.index] = undo.moved;
    m_cells[undo.moved.square] = CellOf(side, move.index);
    m_sideToMove = side;
    m_winner = undo.winner;
    m_move = undo.move;
    m_hash = undo.hash;
}

void CMatch::SetPiece(int side, int index, const CPieceState& piece)
{
    if (!IsSide(side) || index < 0 || index >= PiecesPerSide)
    {
        return;
    }
    m_pieces[side][index] = piece;
    // A full rebuild copes with pieces set one at a time: if one briefly lands on another's
    // square, the cells come right once the other has been moved as well.
    PlaceOnBoard();
    RefreshHash();
}

void CMatch::SetSideToMove(int side)
{
    m_sideToMove = side == GreenSide ? GreenSide : RedSide;
    RefreshHash();
}

void CMatch::SetWinner(int winner)
{
    // The hash covers neither winner nor move state, so SetWinner and SetMove need no refresh.
    m_winner = IsSide(winner) ? winner : NoWinner;
}

MatchEnding CMatch::Ending() const
{
    // A win on the board leaves m_endedBy at NotFinished, and its kind is worked out below. A key
    // taken on the winning square therefore counts as KeyTaken.
    if (m_endedBy != MatchEnding::NotFinished)
    {
        return m_endedBy;
    }
    if (m_winner == NoWinner)
    {
        return MatchEnding::NotFinished;
    }
    return m_pieces[1 - m_winner][KeyIndex].captured ? MatchEnding::KeyTaken
                                                     : MatchEnding::KeyHome;
}

void CMatch::TakeBackMoveUnderWay()
{
    // Each successful Undo lowers stepCount, so the loop ends. It restores squares, faces and hash
    // to the start of the move.
    while (Undo())
    {
    }
    m_move = CMoveState{};
}

bool CMatch::Resign(int side)
{
    if (IsOver() || !IsSide(side))
    {
        return false;
    }
    // Must run before m_winner is set, since Undo refuses once there is a winner. Either side may
    // resign, whoever is to move.
    TakeBackMoveUnderWay();
    m_winner = 1 - side;
    m_endedBy = MatchEnding::Resigned;
    return true;
}

bool CMatch::AgreeDraw()
{
    if (IsOver())
    {
        return false;
    }
    TakeBackMoveUnderWay();
    m_endedBy = MatchEnding::AgreedDraw;
    return true;
}

void CMatch::PassTurn()
{
    // Tests nothing: the caller decides that a pass is due. Pieces stay put, so only the turn's
    // word changes in the hash.
    m_move = CMoveState{};
    m_sideToMove = 1 - m_sideToMove;
    m_hash ^= Zobrist.greenToMove;
}

void CMatch::NoMovesDraw()
{
    m_move = CMoveState{};
    m_endedBy = MatchEnding::NoMoves;
}

void CMatch::SetEnding(MatchEnding ending, int winner)
{
    // Only endings the board cannot show are stored. KeyTaken and KeyHome fall to the last branch,
    // which leaves m_winner alone for Ending to interpret; so does a resignation without a valid
    // winner.
    if (ending == MatchEnding::Resigned && IsSide(winner))
    {
        m_winner = winner;
        m_endedBy = ending;
    }
    else if (ending == MatchEnding::AgreedDraw || ending == MatchEnding::NoMoves)
    {
        m_winner = NoWinner;
        m_endedBy = ending;
    }
    else
    {
        m_endedBy = MatchEnding::NotFinished;
    }
}

void CMatch::SetMove(const CMoveState& move)
{
    m_move = move;
}

bool CMatch::operator==(const CMatch& other) const
{
    // Compares taken pieces too, with the squares and faces they had, so two matches that look
    // alike on the board can differ. The hash is left out because it follows from pieces and turn.
    return std::equal(std::begin(m_cells), std::end(m_cells), std::begin(other.m_cells)) &&
           std::equal(&m_pieces[0][0], &m_pieces[0][0] + 2 * PiecesPerSide,
                      &other.m_pieces[0][0]) &&
           m_sideToMove == other.m_sideToMove && m_winner == other.m_winner &&
           m_endedBy == other.m_endedBy &&
           m_move == other.m_move;
}
