// SPDX-License-Identifier: GPL-3.0-or-later
// The match as two instances compare and exchange it. The checksum of the
// match rides in every step and undo between two instances that both send
// the session marker; when the two disagree, the host's match travels whole
// in a PositionMessage and the joiner takes it over.
#pragma once

#include "game/match.h"
#include "net/protocol.h"

#include <cstdint>
#include <string>

// What a position message is for.
enum PositionKind : uint32_t
{
    AuthoritativePosition = 0, // the host's: the joiner takes it over
    ReportedPosition = 1, // the joiner's, when it found a mismatch: the host answers with its own
};

// The checksum a position message carries, as a move's check does, is
// PositionChecksum (net/protocol.h).

// Whether two matches are the same for the checksum.
bool SamePosition(const CMatch& a, const CMatch& b);

// One line for the log: the side to move, steps left, and each piece as
// square/top face, "x" for a taken one.
std::string DescribePosition(const CMatch& match);

// A position message: word 1 the kind, words 2..10 the pieces (two to a
// word), 11 and 12 the move (a resignation or an agreed draw in word 11's
// bits 17..19, which a receiver without them ignores), 13 and 16 the
// sender's counts of moves sent and received, 14 the marker, 15 the
// checksum, 17 the host's count of positions sent.
MessageBuffer BuildPositionMessage(const CMatch& match, PositionKind kind, uint32_t sent,
                                   uint32_t received, uint32_t heals = 0);

struct CPositionMessage
{
    CMatch match;
    PositionKind kind = AuthoritativePosition;
    uint32_t sent = 0;
    uint32_t received = 0;
    uint32_t heals = 0; // word 17: the host's count of positions sent, this one included
};

// Reads a position message; false when it is not whole and sound: no marker
// or a kind of its own, a checksum that does not match, or a match that
// breaks a rule of play (CMatch::Soundness: a square off the board or held
// twice, faces no die shows, a taken key with no winner, an impossible
// move), so nothing unsound ever reaches the board. `fault` receives why, in
// words for the log.
bool ReadPositionMessage(const MessageBuffer& message, CPositionMessage* out,
                         std::string* fault = nullptr);
