// SPDX-License-Identifier: GPL-3.0-or-later
#include "ai/position.h"

#include "game/die_orientation.h"
#include "game/game.h"
#include "game/player.h"

#include <array>

namespace
{
// Builds the compact position that a search runs on and plays moves on copies of it.
// PositionFromMatch reads the live match and finishes with ComputeHash; from then on ApplyMove
// reads no match state, turning faces with RollFaces and updating the hash piece by piece. Both
// ways of hashing use the same table of words, so the updated hash must equal one computed afresh.
// The winner is not part of it.
constexpr int FaceCount = 6;

// One random word per (side, index, square, top face, +z face) and one for
// green to move, from a fixed seed so that every run hashes alike.
struct ZobristTable
{
    uint64_t piece[2][PiecesPerSide][BoardSquares][FaceCount][FaceCount];
    uint64_t greenToMove;
};

uint64_t SplitMix(uint64_t* state)
{
    uint64_t z = (*state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

const ZobristTable& Zobrist()
{
    // Filled at the first call and only read afterwards; C++ runs this initializer once even when
    // several threads arrive together.
    static const ZobristTable table = []
    {
        ZobristTable t{};
        uint64_t state = 0x56616C646F72616Eull;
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
    }();
    return table;
}

// A taken piece gives 0, which changes nothing when XORed in. Faces 1 to 6 are shifted down to
// index the table.
uint64_t PieceKey(int side, int index, const AiPiece& piece)
{
    if (piece.square == OffBoard)
    {
        return 0;
    }
    return Zobrist().piece[side][index][piece.square][piece.top - 1][piece.posZ - 1];
}
} // namespace

// Keeps the square and rearranges the three stored faces. From top 5, +z 6 and -x 3, NextRow
// brings 3 to the top, keeps 6 and puts the face opposite 5 toward -x. NoStep changes nothing.
void RollFaces(AiPiece* piece, StepDir d)
{
    const int8_t t = piece->top;
    const int8_t z = piece->posZ;
    const int8_t x = piece->negX;
    switch (d)
    {
    case NextRow:
        *piece = {piece->square, x, z, static_cast<int8_t>(OppositeFace(t))};
        break;
    case PrevRow:
        *piece = {piece->square, static_cast<int8_t>(OppositeFace(x)), z, t};
        break;
    case NextColumn:
        *piece = {piece->square, z, static_cast<int8_t>(OppositeFace(t)), x};
        break;
    case PrevColumn:
        *piece = {piece->square, static_cast<int8_t>(OppositeFace(z)), t, x};
        break;
    default:
        break;
    }
}

uint64_t ComputeHash(const AiPosition& position)
{
    uint64_t hash = position.sideToMove == GreenSide ? Zobrist().greenToMove : 0;
    for (int side = RedSide; side <= GreenSide; ++side)
    {
        for (int index = 0; index < PiecesPerSide; ++index)
        {
            hash ^= PieceKey(side, index, position.pieces[side][index]);
        }
    }
    return hash;
}

AiPosition ApplyMove(const AiPosition& position, const AiMove& move)
{
    AiPosition next = position;
    const int side = position.sideToMove;
    const int other = 1 - side;
    AiPiece& piece = next.pieces[side][move.index];
    // XOR undoes itself: this takes out the word for the old square and faces, so it must run
    // before the rolls change them.
    next.hash ^= PieceKey(side, move.index, piece);
    for (int k = 0; k < move.Steps(); ++k)
    {
        RollFaces(&piece, move.StepAt(k));
    }
    const AiCell taken = next.board[move.to];
    if (taken != 0)
    {
        AiPiece& victim = next.pieces[other][CellIndex(taken)];
        // Must come before the square is set to OffBoard: after that the key is 0 and the victim's
        // word would stay in the hash.
        next.hash ^= PieceKey(other, CellIndex(taken), victim);
        victim.square = OffBoard;
    }
    next.board[move.from] = 0;
    next.board[move.to] = CellOf(side, move.index);
    piece.square = move.to;
    next.hash ^= PieceKey(side, move.index, piece);

    const bool keyTaken = KeyOf(next, other).square == OffBoard;
    const bool keyHome = next.board[WinningSquare(side)] == CellOf(side, KeyIndex);
    if (keyTaken || keyHome)
    {
        // Returns before the turn passes, so in a won position sideToMove still names the winner.
        next.winner = static_cast<int8_t>(side);
        return next;
    }
    next.sideToMove = static_cast<int8_t>(other);
    // The same XOR puts the word in when green comes to move and takes it out when red does.
    next.hash ^= Zobrist().greenToMove;
    return next;
}

AiPosition PositionFromMatch()
{
    AiPosition position;
    for (int side = RedSide; side <= GreenSide; ++side)
    {
        for (int index = 0; index < PiecesPerSide; ++index)
        {
            const CPiece& source = players[side].pieces[index];
            AiPiece& piece = position.pieces[side][index];
            piece = {OffBoard, static_cast<int8_t>(source.TopFace()),
                     static_cast<int8_t>(source.PosZFace()),
                     static_cast<int8_t>(source.NegXFace())};
            if (source.captured || source.square < 0 || source.square >= BoardSquares)
            {
                continue;
            }
            // A roll under way already holds its target square on the board.
            RollFaces(&piece, source.rollDir);
            const SquareIndex square = source.square + SquareOffset(source.rollDir);
            // A piece whose name is not on the board where its roll ends stays OffBoard, as a
            // captured one does.
            if (square >= 0 && square < BoardSquares && game.board[square] == source.pickName)
            {
                piece.square = static_cast<int8_t>(square);
                position.board[square] = CellOf(side, index);
            }
        }
    }
    position.sideToMove =
        static_cast<int8_t>(game.currentPlayer == GreenSide ? GreenSide : RedSide);
    position.winner = static_cast<int8_t>(
        game.winner == RedSide || game.winner == GreenSide ? game.winner : NobodyWon);
    position.hash = ComputeHash(position);
    return position;
}
