// SPDX-License-Identifier: GPL-3.0-or-later
#include "net/position.h"

#include "game/die_orientation.h"
#include "game/game.h"

#include <array>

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
constexpr uint32_t FnvOffset = 2166136261u;
constexpr uint32_t FnvPrime = 16777619u;

// The raw orientation of a piece, as CPiece holds it.
struct COrientation
{
    const int32_t* topRing = nullptr;
    const int32_t* posZRing = nullptr;
    const int32_t* negXRing = nullptr;
    int32_t topIndex = 0;
    int32_t posZIndex = 0;
    int32_t negXIndex = 0;
};

COrientation OrientationOf(const CPiece& piece)
{
    return {piece.topRing,  piece.posZRing,  piece.negXRing,
            piece.topIndex, piece.posZIndex, piece.negXIndex};
}

void SetOrientation(CPiece& piece, const COrientation& o)
{
    piece.topRing = o.topRing;
    piece.posZRing = o.posZRing;
    piece.negXRing = o.negXRing;
    piece.topIndex = o.topIndex;
    piece.posZIndex = o.posZIndex;
    piece.negXIndex = o.negXIndex;
}

// Every orientation a die can reach, by its top and +z faces: found once by
// rolling a scratch piece in every direction from its starting orientation.
// An entry with a null topRing is no orientation (faces equal or opposite).
using OrientationTable = std::array<COrientation, Faces * Faces>;

int TableIndex(int32_t top, int32_t posZ)
{
    return (top - 1) * Faces + (posZ - 1);
}

const OrientationTable& Orientations()
{
    static const OrientationTable table = []
    {
        OrientationTable found = {};
        CPiece scratch;
        std::array<COrientation, Faces * Faces> pending = {};
        int pendingCount = 0;
        pending[pendingCount++] = OrientationOf(scratch);
        found[TableIndex(scratch.TopFace(), scratch.PosZFace())] = OrientationOf(scratch);
        while (pendingCount > 0)
        {
            const COrientation from = pending[--pendingCount];
            for (StepDir d = NextRow; d <= PrevColumn; ++d)
            {
                SetOrientation(scratch, from);
                scratch.rollDir = d;
                scratch.CommitRoll();
                COrientation& slot = found[TableIndex(scratch.TopFace(), scratch.PosZFace())];
                if (slot.topRing == nullptr)
                {
                    slot = OrientationOf(scratch);
                    pending[pendingCount++] = slot;
                }
            }
        }
        return found;
    }();
    return table;
}

bool IsOrientation(int32_t top, int32_t posZ)
{
    return top >= 1 && top <= Faces && posZ >= 1 && posZ <= Faces &&
           Orientations()[TableIndex(top, posZ)].topRing != nullptr;
}

// A piece as it will stand once its roll under way has ended.
CPiecePosition AtRest(const CPiece& piece)
{
    CPiecePosition at;
    at.captured = piece.captured;
    at.square = piece.square + SquareOffset(piece.rollDir);
    if (!IsStepDir(piece.rollDir))
    {
        at.top = piece.TopFace();
        at.posZ = piece.PosZFace();
        return at;
    }
    CPiece scratch;
    SetOrientation(scratch, OrientationOf(piece));
    scratch.rollDir = piece.rollDir;
    scratch.CommitRoll();
    at.top = scratch.TopFace();
    at.posZ = scratch.PosZFace();
    return at;
}

void Mix(uint32_t& hash, int32_t value)
{
    for (int byte = 0; byte < 4; ++byte)
    {
        hash ^= (static_cast<uint32_t>(value) >> (8 * byte)) & 0xFFu;
        hash *= FnvPrime;
    }
}

uint32_t PackPiece(const CPiecePosition& p)
{
    return static_cast<uint32_t>(p.square & 0x7F) | (p.captured ? 0x80u : 0u) |
           static_cast<uint32_t>(p.top & 7) << 8 | static_cast<uint32_t>(p.posZ & 7) << 11;
}

CPiecePosition UnpackPiece(uint32_t bits)
{
    CPiecePosition p;
    p.square = static_cast<SquareIndex>(bits & 0x7F);
    p.captured = (bits & 0x80u) != 0;
    p.top = static_cast<int32_t>((bits >> 8) & 7);
    p.posZ = static_cast<int32_t>((bits >> 11) & 7);
    return p;
}

uint32_t PackTurn(const CPosition& p)
{
    return static_cast<uint32_t>(p.currentPlayer & 1) |
           static_cast<uint32_t>((p.winner + 1) & 3) << 1 |
           static_cast<uint32_t>((p.selectedIndex + 1) & 15) << 3 |
           static_cast<uint32_t>(p.movesLeft & 7) << 7 |
           static_cast<uint32_t>(p.stepCount & 7) << 10 |
           static_cast<uint32_t>(p.segmentCount & 7) << 13 | (p.moving ? 1u << 16 : 0u);
}

void UnpackTurn(uint32_t bits, CPosition& p)
{
    p.currentPlayer = static_cast<int32_t>(bits & 1);
    p.winner = static_cast<int32_t>((bits >> 1) & 3) - 1;
    p.selectedIndex = static_cast<int32_t>((bits >> 3) & 15) - 1;
    p.movesLeft = static_cast<int32_t>((bits >> 7) & 7);
    p.stepCount = static_cast<int32_t>((bits >> 10) & 7);
    p.segmentCount = static_cast<int32_t>((bits >> 13) & 7);
    p.moving = ((bits >> 16) & 1) != 0;
}

bool SoundPieces(const CPosition& p)
{
    bool held[BoardSquares] = {};
    for (const auto& side : p.pieces)
    {
        for (const CPiecePosition& piece : side)
        {
            if (!IsOrientation(piece.top, piece.posZ) || piece.square < 0 ||
                piece.square >= BoardSquares)
            {
                return false;
            }
            if (!piece.captured)
            {
                if (held[piece.square])
                {
                    return false;
                }
                held[piece.square] = true;
            }
        }
    }
    return true;
}

bool SoundMove(const CPosition& p)
{
    if (p.winner > GreenSide || p.selectedIndex >= PiecesPerSide ||
        p.movesLeft > MaxMoveSteps || p.stepCount > MaxMoveSteps ||
        p.segmentCount > MaxMoveSteps)
    {
        return false;
    }
    for (int k = 0; k < MaxMoveSteps; ++k)
    {
        const bool sound = k < p.stepCount ? IsStepDir(p.history[k]) : p.history[k] == NoStep;
        if (!sound)
        {
            return false;
        }
    }
    return true;
}

void ApplyMove(const CPosition& position)
{
    players[RedSide].ResetMoveState();
    players[GreenSide].ResetMoveState();
    CPlayer& mover = players[position.currentPlayer];
    if (position.selectedIndex >= 0)
    {
        mover.selected = &mover.pieces[position.selectedIndex];
        mover.selected->selected = true;
    }
    mover.movesLeft = position.movesLeft;
    mover.stepCount = position.stepCount;
    mover.segmentCount = position.segmentCount;
    mover.moving = position.moving;
    for (int k = 0; k < MaxMoveSteps; ++k)
    {
        mover.history[k] = position.history[k];
    }
    game.currentPlayer = position.currentPlayer;
    game.winner = position.winner;
}
} // namespace

CPosition CapturePosition()
{
    CPosition position;
    for (int side = RedSide; side <= GreenSide; ++side)
    {
        for (int index = 0; index < PiecesPerSide; ++index)
        {
            position.pieces[side][index] = AtRest(players[side].pieces[index]);
        }
    }
    position.currentPlayer = game.currentPlayer == GreenSide ? GreenSide : RedSide;
    position.winner = game.winner;
    const CPlayer& mover = players[position.currentPlayer];
    position.selectedIndex =
        mover.selected != nullptr ? static_cast<int32_t>(mover.selected - mover.pieces) : -1;
    position.movesLeft = mover.movesLeft;
    position.stepCount = mover.stepCount;
    position.segmentCount = mover.segmentCount;
    position.moving = mover.moving;
    for (int k = 0; k < MaxMoveSteps; ++k)
    {
        position.history[k] = k < mover.stepCount ? mover.history[k] : NoStep;
    }
    return position;
}

uint32_t PositionChecksum(const CPosition& position)
{
    uint32_t hash = FnvOffset;
    for (const auto& side : position.pieces)
    {
        for (const CPiecePosition& piece : side)
        {
            Mix(hash, piece.captured ? -1 : piece.square);
            Mix(hash, piece.top);
            Mix(hash, piece.posZ);
        }
    }
    Mix(hash, position.currentPlayer);
    Mix(hash, position.movesLeft);
    Mix(hash, position.winner);
    return hash;
}

bool SamePosition(const CPosition& a, const CPosition& b)
{
    return PositionChecksum(a) == PositionChecksum(b);
}

std::string DescribePosition(const CPosition& position)
{
    std::string text = position.currentPlayer == RedSide ? "red" : "green";
    text += " to move, " + std::to_string(position.movesLeft) + " left:";
    for (const auto& side : position.pieces)
    {
        for (const CPiecePosition& piece : side)
        {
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
            text += std::to_string(piece.top);
        }
    }
    return text;
}

MessageBuffer BuildPositionMessage(const CPosition& position, PositionKind kind, uint32_t sent,
                                   uint32_t received, uint32_t heals)
{
    MessageBuffer message = {};
    WriteWord(message, 0, PositionMessage);
    WriteWord(message, KindWord, kind);
    for (int n = 0; n < 2 * PiecesPerSide; n += 2)
    {
        const CPiecePosition& first = position.pieces[n / PiecesPerSide][n % PiecesPerSide];
        const CPiecePosition& second =
            position.pieces[(n + 1) / PiecesPerSide][(n + 1) % PiecesPerSide];
        WriteWord(message, FirstPieceWord + n / 2, PackPiece(first) | PackPiece(second) << PieceBits);
    }
    WriteWord(message, TurnWord, PackTurn(position));
    uint32_t history = 0;
    for (int k = 0; k < MaxMoveSteps; ++k)
    {
        history |= static_cast<uint32_t>(position.history[k] & 7) << (HistoryBits * k);
    }
    WriteWord(message, HistoryWord, history);
    WriteWord(message, SentWord, sent);
    WriteWord(message, SessionMarkerWord, SessionMarker);
    WriteWord(message, ChecksumWord, PositionChecksum(position));
    WriteWord(message, ReceivedWord, received);
    WriteWord(message, HealsWord, heals);
    return message;
}

bool ReadPositionMessage(const MessageBuffer& message, CPositionMessage* out)
{
    if (ReadWord(message, 0) != PositionMessage ||
        ReadWord(message, SessionMarkerWord) != SessionMarker ||
        ReadWord(message, KindWord) > ReportedPosition)
    {
        return false;
    }
    CPositionMessage read;
    read.kind = static_cast<PositionKind>(ReadWord(message, KindWord));
    for (int n = 0; n < 2 * PiecesPerSide; n += 2)
    {
        const uint32_t word = ReadWord(message, FirstPieceWord + n / 2);
        read.position.pieces[n / PiecesPerSide][n % PiecesPerSide] = UnpackPiece(word & 0xFFFF);
        read.position.pieces[(n + 1) / PiecesPerSide][(n + 1) % PiecesPerSide] =
            UnpackPiece(word >> PieceBits);
    }
    UnpackTurn(ReadWord(message, TurnWord), read.position);
    const uint32_t history = ReadWord(message, HistoryWord);
    for (int k = 0; k < MaxMoveSteps; ++k)
    {
        read.position.history[k] = static_cast<StepDir>((history >> (HistoryBits * k)) & 7);
    }
    read.sent = ReadWord(message, SentWord);
    read.received = ReadWord(message, ReceivedWord);
    read.heals = ReadWord(message, HealsWord);
    if (!SoundPieces(read.position) || !SoundMove(read.position) ||
        PositionChecksum(read.position) != ReadWord(message, ChecksumWord))
    {
        return false;
    }
    *out = read;
    return true;
}

void ApplyPosition(const CPosition& position)
{
    for (PickName& square : game.board)
    {
        square = EmptySquare;
    }
    for (int side = RedSide; side <= GreenSide; ++side)
    {
        for (int index = 0; index < PiecesPerSide; ++index)
        {
            const CPiecePosition& at = position.pieces[side][index];
            CPiece& piece = players[side].pieces[index];
            SetOrientation(piece, Orientations()[TableIndex(at.top, at.posZ)]);
            piece.square = at.square;
            piece.captured = at.captured;
            piece.rollDir = NoStep;
            piece.x = RowZeroX + SquareSize * static_cast<float>(at.square / BoardColumns);
            piece.y = PieceCentreY;
            piece.z = ColumnZeroZ - SquareSize * static_cast<float>(at.square % BoardColumns);
            if (!at.captured)
            {
                game.board[at.square] = piece.pickName;
            }
        }
    }
    ApplyMove(position);
}
