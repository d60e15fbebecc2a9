// SPDX-License-Identifier: GPL-3.0-or-later
// What two instances that both send the session marker add to the plain
// protocol: the handshake that settles colours, the check carried by every
// step and undo, and the heal that puts the host's position on the joiner's
// board when the two disagree. A peer without the marker meets none of it.
//
// Timings are product values; tests may shorten them.
#pragma once

#include "net/link_state.h"
#include "net/protocol.h"

#include <cstdint>
#include <string>

struct CNetTimings
{
    uint32_t keepAliveMs = 2000;   // a keep-alive when nothing else was sent for this long
    uint32_t silenceMs = 10000;    // a marked peer silent this long counts as gone
    uint32_t reconnectMs = 60000;  // how long a lost match waits for its peer to come back
    uint32_t joinGiveUpMs = 30000; // how long a joiner tries to reach a host
    uint32_t joinRetryMs = 1000;   // between two refused attempts to reach a host
};
extern CNetTimings netTimings;

// Whether this instance sends the session marker and heeds the peer's; true
// in the program. Cleared, it stands in for a peer that speaks only the
// plain protocol (the two-process tests run one such).
extern bool netSessionMarker;

// Milliseconds on a steady clock, for the connection's timers.
uint64_t NetMilliseconds();

// The handshake this instance sends in its name message.
CHandshake OwnHandshake();

// The handshake this instance heeds of a received one: a marked handshake
// of a version this program does not know is taken for a plain peer's (an
// unmarked one), and the log says so once, naming the peer.
CHandshake HeededHandshake(const CHandshake& read, const std::string& peerName);

// The other instance's handshake, from its name message (unmarked until then).
const CHandshake& PeerHandshake();
void SetPeerHandshake(const CHandshake& handshake);
bool PeerCan(SessionCapability capability);

// Forgets the peer, the move counts, any position owed, pending or awaited
// and the notice's time: the session's state back to a new connection's.
void ResetSession();

// Joiner: the host's name message arrived. When both chose the host's
// colour, the joiner takes the other one before its game starts (names,
// avatar and who moves first follow), and says so.
void SettleColours(const CHandshake& host, const std::string& hostName);

// Without the marker nothing settles colours; the first step that names one
// of the pieces played here shows the clash, and it is logged once.
void NoteUnmarkedStep(PickName piece);

// Stamps a step or undo that leaves this instance with its sequence number
// and the checksum of the position after it.
void StampOutgoingMove(MessageBuffer& message);

// Host: the move was made by the joiner before it had taken the host's latest
// position, on a board that position has replaced; it is let go unapplied.
bool MadeOnAReplacedBoard(const CMoveCheck& check);

// After a received move was applied (or dropped): compares the sender's
// check with this board and heals a mismatch.
void VerifyReceivedMove(const CQueuedMove& move, bool applied);

// A position message from the peer: the joiner takes the host's over (once
// no roll is under way); the host answers a reported one with its own. A
// message that is not whole and sound is refused with a line naming why.
// The host's moves received before its position are in it and are let go
// when it comes; those received after it were made on it and wait in
// moveQueue until it is taken.
void ReceivePosition(const MessageBuffer& message);

// Host: its position is owed to the joiner (a heal or a resume);
// SendOwedPosition sends it once every move received before it is applied
// and no roll is under way, so that it holds all of them.
void SendOwnPosition();
void SendOwedPosition();

// Joiner: a resumed match waits for the host's position.
void AwaitHostPosition();

// No position is owed, pending or awaited: both boards are meant to agree.
bool SessionInStep();

// Joiner: the host's position has come and waits for the roll under way to
// end; the moves queued behind it are judged on it, not on this board.
bool PositionPending();

// Puts a position taken over from the host in place of the match
// (matchSession.Replace) once no roll is under way; called by the
// connection every frame.
void ApplyPendingPosition();

// A line about the connection for the HUD (netStatus.notice), kept for `ms`
// (0: until replaced).
void ShowNetNotice(const std::string& text, uint32_t ms = 0);
// Clears a notice whose time has run out.
void ExpireNetNotice();
