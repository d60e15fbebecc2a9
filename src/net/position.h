// SPDX-License-Identifier: GPL-3.0-or-later
// A whole position of the match, as two instances compare and exchange it:
// every piece's square, orientation and captured flag, the side to move and
// its move in progress, and the winner. The checksum of a position rides in
// every step and undo between two instances that both send the session
// marker; when the two disagree, the host's position travels whole in a
// PositionMessage and the joiner takes it over.
#pragma once

#include "common/types.h"
#include "game/player.h"
#include "net/protocol.h"

#include <cstdint>
#include <string>

struct CPiecePosition
{
    SquareIndex square = 0;
    bool captured = false;
    int32_t top = 0;  // the face on top, 1..6
    int32_t posZ = 0; // the face toward +z, 1..6
};

struct CPosition
{
    CPiecePosition pieces[2][PiecesPerSide]; // [side][index]
    int32_t currentPlayer = RedSide;
    int32_t winner = -1;
    // The move of the side to move; selectedIndex -1 when nothing is selected.
    int32_t selectedIndex = -1;
    int32_t movesLeft = 0;
    int32_t stepCount = 0;
    int32_t segmentCount = 0;
    bool moving = false;
    StepDir history[MaxMoveSteps] = {};
};

// What a position message is for.
enum PositionKind : uint32_t
{
    AuthoritativePosition = 0, // the host's: the joiner takes it over
    ReportedPosition = 1,      // the joiner's, when it found a mismatch: the host answers with its own
};

// The match as it will stand once every roll under way has ended.
CPosition CapturePosition();

// Checksum over every piece's square, faces and captured flag, the side to
// move, the steps it has left and the winner (FNV-1a).
uint32_t PositionChecksum(const CPosition& position);

// Whether two positions are the same for the checksum.
bool SamePosition(const CPosition& a, const CPosition& b);

// One line for the log: the side to move, steps left, and each piece as
// square/top face, "x" for a captured one.
std::string DescribePosition(const CPosition& position);

// A position message: word 1 the kind, words 2..10 the pieces (two to a
// word), 11 and 12 the move, 13 and 16 the sender's counts of moves sent and
// received, 14 the marker, 15 the checksum.
MessageBuffer BuildPositionMessage(const CPosition& position, PositionKind kind, uint32_t sent,
                                   uint32_t received, uint32_t heals = 0);

struct CPositionMessage
{
    CPosition position;
    PositionKind kind = AuthoritativePosition;
    uint32_t sent = 0;
    uint32_t received = 0;
    uint32_t heals = 0; // word 17: the host's count of positions sent, this one included
};

// Reads a position message; false when it is not whole and sound (no marker,
// a checksum that does not match, a square off the board or held twice, an
// impossible orientation or move), so nothing unsound ever reaches the board.
bool ReadPositionMessage(const MessageBuffer& message, CPositionMessage* out);

// Puts the position on the board: squares, orientations, captured flags and
// world positions of every piece, all at rest, and both sides' move state.
// The caller applies it only while no piece is rolling.
void ApplyPosition(const CPosition& position);
