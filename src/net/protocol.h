// SPDX-License-Identifier: GPL-3.0-or-later
// The wire format between two instances: every message is exactly 72 bytes,
// 18 unsigned 32-bit words in network byte order. Four types: a piece step, a
// chat line, a player name and an undo. Text goes from offset 8, each group
// of four characters reversed (character k at 8 + 4 (k / 4) + 3 - k % 4), as
// a little-endian sender that converts every word to network order makes it.
// Decoding never reads beyond the 72 bytes and never trusts a length.
#pragma once

#include "common/types.h"

#include <array>
#include <cstdint>
#include <string>

constexpr int MessageBytes = 72;
constexpr int TextOffset = 8;
constexpr int TextRoom = MessageBytes - TextOffset; // 64
constexpr int MaxTextLength = TextRoom - 1;         // the receiver keeps 63
constexpr char SubstituteCharacter = '?';

using MessageBuffer = std::array<uint8_t, MessageBytes>;

enum MessageType : uint32_t
{
    PieceStepMessage = 0x0FFF,
    ChatTextMessage = 0x1000,
    PlayerNameMessage = 0x10000,
    UndoMessage = 0x11000,
    // Two types of our own, sent only to a peer whose name message carried
    // the session marker; a peer without it ignores unknown types anyway.
    KeepAliveMessage = 0x12000, // nothing else was sent for a while
    PositionMessage = 0x13000,  // a whole position (net/position.h)
};

// The session marker. It rides in words that the four original messages
// leave unused and their receiver ignores: the last five words of a name
// message (its text ends long before them) and the last four of a step or
// undo. A peer that does not send it gets the plain protocol, unchanged.
constexpr uint32_t SessionMarker = 0x56443344; // "VD3D"
constexpr uint32_t SessionVersion = 1;
constexpr int SessionMarkerWord = 14;

// What a peer that sends the marker can do, as bits of its name message.
enum SessionCapability : uint32_t
{
    CapabilityChecks = 1,    // steps and undos carry a sequence number and a checksum
    CapabilityKeepAlive = 2, // sends keep-alives and times a silent peer out
    CapabilityReconnect = 4, // comes back to a match after a lost connection
    // Not a capability but news: the host's name message to a player who
    // came back to a match that waited for it; the host's position follows
    // at once, and the joiner (perhaps a new run of the program, which knows
    // nothing of the match) waits for it before it moves.
    HandshakeResumesMatch = 8,
};
constexpr uint32_t OwnCapabilities = CapabilityChecks | CapabilityKeepAlive | CapabilityReconnect;

// The handshake carried by a name message.
struct CHandshake
{
    bool marked = false;       // the marker was there, and everything below
    uint32_t instance = 0;     // the sender's own number for this run
    uint32_t version = 0;
    int32_t colour = -1;       // the side the sender plays: 0 red, 1 green
    uint32_t capabilities = 0; // SessionCapability bits
};

// Writes the handshake into the name message's unused words (13..17).
void StampHandshake(MessageBuffer& message, const CHandshake& handshake);
// The handshake of a received name message; `marked` false when the marker
// is missing, the text reaches into the handshake's words, or the colour is
// neither side. The version is returned as it came: see KnownSessionVersion.
CHandshake ReadHandshake(const MessageBuffer& message);

// Whether this program speaks the session of that version. A handshake of
// any other version is taken for a plain peer's (net/session.h,
// HeededHandshake): nothing of what its words may mean is believed.
bool KnownSessionVersion(uint32_t version);

// The check a step or undo carries: the sender's count of the moves it has
// sent and a checksum of the position after the move.
struct CMoveCheck
{
    bool marked = false;
    uint32_t sequence = 0;
    uint32_t checksum = 0;
    // How many of the host's positions the sender had taken or sent when it
    // made the move: a move made on a board the host has since replaced is
    // let go rather than compared.
    uint32_t heals = 0;
};
void StampMoveCheck(MessageBuffer& message, uint32_t sequence, uint32_t checksum,
                    uint32_t heals = 0);
CMoveCheck ReadMoveCheck(const MessageBuffer& message);

// A keep-alive: the type and the marker.
MessageBuffer BuildKeepAliveMessage();

// Word `index` (0..17) of a message, converted to host order.
uint32_t ReadWord(const MessageBuffer& message, int index);
void WriteWord(MessageBuffer& message, int index, uint32_t value);

// Word 0 = type, word 1 = the piece, word 2 = the direction in the mover's
// own view (not reversed for green). The other words are zero.
MessageBuffer BuildPieceStepMessage(PickName piece, StepDir direction);
MessageBuffer BuildUndoMessage();
// A chat line or player name: word 1 = length, text from offset 8. A text
// longer than MaxTextLength is cut to it; unused text bytes are zero.
MessageBuffer BuildTextMessage(MessageType type, const std::string& text);

// The text of a chat or name message as the receiver keeps it: the length of
// word 1, cut to MaxTextLength (whatever the peer claims); bytes outside the
// printable range 32..126 become SubstituteCharacter, never control codes.
std::string ReadMessageText(const MessageBuffer& message);

// Whether the number names one of the 18 pieces (16..24 or 256..264).
bool IsPieceName(PickName name);

// The piece that the first step of a received move selects on `side` (0 red,
// 1 green): a name of the other colour is the same piece seen from the other
// end of the board (index i of one colour is index 8 - i of the other, and
// 16 + i + 256 + 8 - i = 280). Any other number, a name of the side's own
// colour or one that names no piece, is kept as it is.
PickName MirroredPickName(int side, PickName received);
