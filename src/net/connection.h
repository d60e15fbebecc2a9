// SPDX-License-Identifier: GPL-3.0-or-later
// The TCP connection between two instances of a network game: opening it
// (host listens, joiner connects), driving it once per frame without ever
// blocking for more than the joiner's 1 ms connect wait, feeding the other
// side's steps into the rules, and falling back to a game at one computer
// when the connection breaks. With a peer that sends the session marker
// (net/session.h) it also sends keep-alives, times a silent peer out, and
// waits for a lost peer to come back before falling back.
//
// Outgoing messages wait in a first-in first-out queue and leave one per
// frame; incoming bytes are gathered into exact 72-byte messages, and every
// whole message waiting is handed to CGame::HandleMessage, up to a bound per
// frame. Received steps still apply one per frame, each when the roll before
// it has ended. Both queues and the match's moveQueue are emptied whenever
// the connection is closed or falls back; a fallback also closes the
// sockets and leaves netState Idle.
//
// The host keeps one player: a connection that closes before its player
// name arrived is closed and logged and the host goes on waiting; any
// further connection while it has one is accepted and closed at once.
#pragma once

#include "net/protocol.h"

#include <cstddef>

// How long a frame waits for the joiner's connection to come up.
constexpr int ConnectWaitMicroseconds = 1000;

// An entry of the match's moveQueue with this piece stands for an undo,
// kept in order with the steps received before it.
constexpr PickName QueuedUndo = 0;

// Creates the socket; the host binds and listens on the settings' port, the
// joiner resolves the settings' address. Called by ServiceConnection in
// Starting. Sets ResolveFailed when there is nowhere to connect to or the
// port cannot be bound.
void OpenConnection();

// Closes the sockets, empties every queue and forgets the other player's
// name message and handshake; logs "Connection closed"; netState becomes
// Idle. Harmless when nothing is open.
void CloseConnection();

// Drives the connection by netState; called once per frame while the
// settings' networkGame is set, whatever the game mode.
void ServiceConnection();

// One frame's share of the other side's queued moves: at most one step or
// undo applied, each only once the roll before it has ended, after any
// number (up to a bound) of moves dropped as out of turn or impossible.
// Called by ServiceConnection while connected.
void ApplyQueuedMoves();

// Queues a message for the other instance. Only while a network game is
// connected; otherwise the message is dropped (a game at one computer sends
// nothing).
void QueueOutgoingMessage(const MessageBuffer& message);

// The messages that the rules and the chat box send.
void SendPieceStep(PickName piece, StepDir direction);
void SendUndo();
void SendChatText(const std::string& text);

// Whether this instance hosts the connection that is open.
bool IsHosting();

// A match that lost its connection has a new one up and waits for the name
// message that tells whether the same peer came back.
bool AwaitingReturningPeer();
// The name message of a connection made while the match waited: the same
// peer (by the instance number of its handshake) resumes the match, the host
// sending its position; anyone else is refused and the wait goes on.
void ReturningPeerName(const MessageBuffer& message);

// A network game is connected and in step: no match waits for its peer,
// and no position is owed or awaited.
bool NetInStep();

// A step or undo of the side played here, stamped with its check; dropped
// unless a network game is connected.
void SendMove(MessageBuffer message);

// Messages queued and not yet sent whole; for tests.
size_t OutgoingCount();

// Closes the sockets, empties the queues and forgets the peer: the
// connection's state back to a new run's; part of resetting the program's
// state. Leaves the match's netState to the rules' reset.
void ResetNetState();
