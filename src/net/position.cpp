// SPDX-License-Identifier: GPL-3.0-or-later
#include "net/position.h"

#include "game/die_orientation.h"

namespace
{
constexpr int KindWord = 1;
constexpr int FirstPieceWord = 2;
constexpr int TurnWord = 11;
constexpr int HistoryWord = 12;
constexpr int SentWord = 13;
constexpr int ChecksumWord = 15;
constexpr int ReceivedWord = 16;
constexpr int HealsWord = 17;
constexpr int PieceBits = 16;
constexpr int HistoryBits = 3;
constexpr int Faces = 6;
// Pieces travel in side and index order, two to a word: piece n of the 18
// is side n / 9, index n % 9.
const CPieceState& NthPiece(const CMatch& match, int n)
{
    return match.Piece(n / PiecesPerSide, n % PiecesPerSide);
}

// Bits 0..6 the square, 7 taken, 8..10 the top face, 11..13 the +z face.
uint32_t PackPiece(const CPieceState& p)
{
    return static_cast<uint32_t>(p.square & 0x7F) | (p.captured ? 0x80u : 0u) |
           static_cast<uint32_t>(p.faces.top & 7) << 8 |
           static_cast<uint32_t>(p.faces.posZ & 7) << 11;
}

// The -x face that the top and +z faces leave a real die, or 0 when they
// are faces no die shows together (which the soundness check then names).
int8_t NegXFace(int8_t top, int8_t posZ)
{
    for (int8_t negX = 1; negX <= Faces; ++negX)
    {
        if (IsPossibleOrientation({top, posZ, negX}))
        {
            return negX;
        }
    }
    return 0;
}

CPieceState UnpackPiece(uint32_t bits)
{
    CPieceState p;
    p.square = static_cast<SquareIndex>(bits & 0x7F);
    p.captured = (bits & 0x80u) != 0;
    p.faces.top = static_cast<int8_t>((bits >> 8) & 7);
    p.faces.posZ = static_cast<int8_t>((bits >> 11) & 7);
    p.faces.negX = NegXFace(p.faces.top, p.faces.posZ);
    return p;
}

// Bits 17..19 of the turn word: how a match ended off the board (a
// resignation or an agreed draw), 0 for any other. The pieces show a win on
// the board and the rules a draw by no moves, but not these two; a receiver
// that does not read these bits sees the match as it stood before.
constexpr int EndingShift = 17;
constexpr uint32_t EndingMask = 7;

uint32_t PackEnding(const CMatch& match)
{
    const MatchEnding ending = match.Ending();
    return ending == MatchEnding::Resigned || ending == MatchEnding::AgreedDraw
               ? static_cast<uint32_t>(ending)
               : 0u;
}

// Bit 0 the side to move, 1..2 the winner + 1, 3..6 the selected index + 1,
// 7..9 the steps left, 10..12 the steps made, 13..15 the segments, 16 moving,
// 17..19 the ending off the board.
uint32_t PackTurn(const CMatch& match)
{
    const CMoveState& move = match.Move();
    return static_cast<uint32_t>(match.SideToMove() & 1) |
           static_cast<uint32_t>((match.Winner() + 1) & 3) << 1 |
           static_cast<uint32_t>((move.selected + 1) & 15) << 3 |
           static_cast<uint32_t>(move.movesLeft & 7) << 7 |
           static_cast<uint32_t>(move.stepCount & 7) << 10 |
           static_cast<uint32_t>(move.segmentCount & 7) << 13 | (move.moving ? 1u << 16 : 0u) |
           PackEnding(match) << EndingShift;
}

struct CTurn
{
    int32_t sideToMove = RedSide;
    int32_t winner = NoWinner;
    CMoveState move;
    MatchEnding ending = MatchEnding::NotFinished;
};

CTurn UnpackTurn(uint32_t bits, uint32_t history)
{
    CTurn turn;
    turn.sideToMove = static_cast<int32_t>(bits & 1);
    turn.winner = static_cast<int32_t>((bits >> 1) & 3) - 1;
    turn.move.selected = static_cast<int32_t>((bits >> 3) & 15) - 1;
    turn.move.movesLeft = static_cast<int32_t>((bits >> 7) & 7);
    turn.move.stepCount = static_cast<int32_t>((bits >> 10) & 7);
    turn.move.segmentCount = static_cast<int32_t>((bits >> 13) & 7);
    turn.move.moving = ((bits >> 16) & 1) != 0;
    const uint32_t ending = (bits >> EndingShift) & EndingMask;
    if (ending == static_cast<uint32_t>(MatchEnding::Resigned) ||
        ending == static_cast<uint32_t>(MatchEnding::AgreedDraw))
    {
        turn.ending = static_cast<MatchEnding>(ending);
    }
    for (int k = 0; k < MaxMoveSteps; ++k)
    {
        turn.move.history[k] = static_cast<StepDir>((history >> (HistoryBits * k)) & 7);
    }
    return turn;
}

bool Refuse(std::string* fault, const std::string& why)
{
    if (fault != nullptr)
    {
        *fault = why;
    }
    return false;
}
} // namespace

bool SamePosition(const CMatch& a, const CMatch& b)
{
    return PositionChecksum(a) == PositionChecksum(b);
}

std::string DescribePosition(const CMatch& match)
{
    std::string text = match.SideToMove() == RedSide ? "red" : "green";
    text += " to move, " + std::to_string(match.Move().movesLeft) + " left:";
    for (int n = 0; n < 2 * PiecesPerSide; ++n)
    {
        const CPieceState& piece = NthPiece(match, n);
        // Appended piece by piece: " " + std::to_string(...) makes GCC 12
        // warn of an overlapping copy that cannot happen (-Wrestrict).
        if (piece.captured)
        {
            text += " x";
            continue;
        }
        text += ' ';
        text += std::to_string(piece.square);
        text += '/';
        text += std::to_string(piece.faces.top);
    }
    return text;
}

MessageBuffer BuildPositionMessage(const CMatch& match, PositionKind kind, uint32_t sent,
                                   uint32_t received, uint32_t heals)
{
    MessageBuffer message = {};
    WriteWord(message, 0, PositionMessage);
    WriteWord(message, KindWord, kind);
    for (int n = 0; n < 2 * PiecesPerSide; n += 2)
    {
        WriteWord(message, FirstPieceWord + n / 2,
                  PackPiece(NthPiece(match, n)) | PackPiece(NthPiece(match, n + 1)) << PieceBits);
    }
    WriteWord(message, TurnWord, PackTurn(match));
    uint32_t history = 0;
    for (int k = 0; k < MaxMoveSteps; ++k)
    {
        history |= static_cast<uint32_t>(match.Move().history[k] & 7) << (HistoryBits * k);
    }
    WriteWord(message, HistoryWord, history);
    WriteWord(message, SentWord, sent);
    WriteWord(message, SessionMarkerWord, SessionMarker);
    WriteWord(message, ChecksumWord, PositionChecksum(match));
    WriteWord(message, ReceivedWord, received);
    WriteWord(message, HealsWord, heals);
    return message;
}

bool ReadPositionMessage(const MessageBuffer& message, CPositionMessage* out, std::string* fault)
{
    if (ReadWord(message, 0) != PositionMessage)
    {
        return Refuse(fault, "it is no position message");
    }
    if (ReadWord(message, SessionMarkerWord) != SessionMarker)
    {
        return Refuse(fault, "it carries no session marker");
    }
    if (ReadWord(message, KindWord) > ReportedPosition)
    {
        return Refuse(fault, "its kind is none of a position's");
    }
    CPositionMessage read;
    read.kind = static_cast<PositionKind>(ReadWord(message, KindWord));
    for (int n = 0; n < 2 * PiecesPerSide; n += 2)
    {
        const uint32_t word = ReadWord(message, FirstPieceWord + n / 2);
        read.match.SetPiece(n / PiecesPerSide, n % PiecesPerSide, UnpackPiece(word & 0xFFFF));
        read.match.SetPiece((n + 1) / PiecesPerSide, (n + 1) % PiecesPerSide,
                            UnpackPiece(word >> PieceBits));
    }
    const CTurn turn = UnpackTurn(ReadWord(message, TurnWord), ReadWord(message, HistoryWord));
    // Three bits hold the winner, and the match keeps only a side or none.
    if (turn.winner != NoWinner && !IsSide(turn.winner))
    {
        return Refuse(fault, "the side to move or the winner is no side");
    }
    read.match.SetSideToMove(turn.sideToMove);
    read.match.SetWinner(turn.winner);
    read.match.SetMove(turn.move);
    if (turn.ending != MatchEnding::NotFinished)
    {
        read.match.SetEnding(turn.ending, turn.winner);
    }
    read.sent = ReadWord(message, SentWord);
    read.received = ReadWord(message, ReceivedWord);
    read.heals = ReadWord(message, HealsWord);
    if (PositionChecksum(read.match) != ReadWord(message, ChecksumWord))
    {
        return Refuse(fault, "its checksum is not that of its position");
    }
    const std::string unsound = read.match.Soundness();
    if (!unsound.empty())
    {
        return Refuse(fault, unsound);
    }
    *out = read;
    return true;
}
