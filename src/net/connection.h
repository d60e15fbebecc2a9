// SPDX-License-Identifier: GPL-3.0-or-later
// The TCP connection between two instances of a network game: opening it
// (host listens, joiner connects), driving it once per frame without ever
// blocking for more than the joiner's 1 ms connect wait, sending the steps
// and undos made here (the match session's outbox), submitting the other
// side's to the session, and falling back to a game at one computer when
// the connection breaks. With a peer that sends the session marker
// (net/session.h) it also sends keep-alives, times a silent peer out, and
// waits for a lost peer to come back before falling back.
//
// Outgoing messages wait in a first-in first-out queue and leave one per
// frame; incoming bytes are gathered into exact 72-byte messages, and every
// whole message waiting is handed to HandlePeerMessage, up to a bound per
// frame. Received steps still apply one per frame, each when the roll before
// it has ended. Both queues and netLink.moveQueue are emptied whenever the
// connection is closed or falls back; a fallback also closes the sockets and
// leaves netLink.state Idle.
//
// The host keeps one player: a connection that closes before its player
// name arrived, or sends none within a few seconds, is closed and logged and
// the host goes on waiting, taking every connection waiting in the same
// frame until one stays; once it has a player, any further connection is
// accepted and closed at once. While a match waits for its lost player the
// host sends its name only to a connection that names that player (the
// same run, or a new run with the same name, which resumes the match from
// the host's position); anyone else is closed without a word. A joiner
// closed before the host's name stops trying. No line about a connection
// is logged more than once a second.
#pragma once

#include "net/link_state.h"
#include "net/protocol.h"

#include <cstddef>
#include <string>
#include <vector>

// How long a frame waits for the joiner's connection to come up.
constexpr int ConnectWaitMicroseconds = 1000;

// An entry of netLink.moveQueue with this piece stands for an undo,
// kept in order with the steps received before it.
constexpr PickName QueuedUndo = 0;

// Creates the socket; the host binds and listens on the settings' port, the
// joiner resolves the settings' address. Called by ServiceConnection in
// Starting. Sets ResolveFailed when there is nowhere to connect to or the
// port cannot be bound.
void OpenConnection();

// Closes the sockets, empties every queue and forgets the other player's
// name message and handshake; logs "Connection closed"; netLink.state
// becomes Idle. Harmless when nothing is open.
void CloseConnection();

// Drives the connection by netLink.state, after sending the moves made
// here (SendMovesMadeHere); called once per frame while the settings'
// networkGame is set, whatever the game mode.
void ServiceConnection();

// The steps and undos made here since the last call (matchSession's
// outbox), each as its message for the other instance: a step names its
// piece and goes in the mover's own view. Each is stamped with the check of
// the match as it stands, which is the match right after it: a step or undo
// starts a roll, so no second one is made before the next frame's call.
// Let go unsent unless a network game is connected; a game at one computer
// calls it every frame all the same, to empty the outbox.
void SendMovesMadeHere();

// One frame's share of the other side's queued moves: at most one step or
// undo submitted to matchSession (origin Network), each only once no roll
// is under way, after any number (up to a bound) of moves dropped as out of
// turn or impossible; none while the host's position waits to be taken
// (PositionPending). Called by ServiceConnection while connected.
void ApplyQueuedMoves();

// Queues a message for the other instance, behind the moves made here
// before it. Only while a network game is connected; otherwise the message
// is dropped (a game at one computer sends nothing).
void QueueOutgoingMessage(const MessageBuffer& message);

// A chat line for the other instance.
void SendChatText(const std::string& text);

// The addresses of this machine that a joiner could reach it at: each local
// IPv4 and IPv6 address of an interface that is up (platform/sys_net.h).
std::vector<std::string> LocalAddresses();

// A network game is being set up from the main menu: hosting and waiting
// for a player, or joining; the waiting screen (netStatus.waitLines) shows,
// and Esc or its Cancel button stops it (CancelWaiting).
bool NetWaiting();
// Stops hosting or joining from the waiting screen: the connection closes
// and the main menu shows again.
void CancelWaiting();

// Whether this instance hosts the connection that is open.
bool IsHosting();

// A match that lost its connection has a new one up and waits for the name
// message that tells whether the same peer came back.
bool AwaitingReturningPeer();
// The name message of a connection made while the match waited: the same
// peer (by the instance number of its handshake, or on the host a new run
// of the program under the same name) resumes the match, the host sending
// its name and its position; anyone else is refused and the wait goes on
// (a joiner that finds a new host instead plays on at this computer).
void ReturningPeerName(const MessageBuffer& message);

// A network game is connected and in step: no match waits for its peer,
// and no position is owed or awaited.
bool NetInStep();

// Messages queued and not yet sent whole; for tests.
size_t OutgoingCount();

// Closes the sockets, empties the queues and forgets the peer: the
// connection's state, netLink, the session's and the timings back to a new
// run's; part of resetting the program's state. netHooks stay connected;
// netStatus is reset with the match (ResetMatchState).
void ResetNetState();
