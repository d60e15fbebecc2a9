// SPDX-License-Identifier: GPL-3.0-or-later
// What an instance does with each message from the other one: one whole
// message as it came off the wire (network byte order). Steps and undos wait
// in netLink.moveQueue for the connection to submit them; chat lines go to
// netStatus.chatLines, and chat that arrives faster than a person types is
// dropped (net/chat_rate.h); the other player's name starts the game
// (netHooks.startGame).
#pragma once

#include "common/types.h"
#include "net/protocol.h"

#include <string>

// Handles one message: queues the other side's step or undo, adds a chat
// line, starts the game on the other player's name, or takes a position.
void HandlePeerMessage(const MessageBuffer& message);

// Whether a step or undo received now comes in turn: a match is running and
// the side to move is not played here.
bool RemoteSideToMove();

// The side this instance plays in a network game, as the settings say (a
// handshake may have changed them): red unless only green is played here.
// The side the other instance plays, and the names of both players as the
// chat lines show them.
int LocalSide();
int RemoteSide();
std::string LocalPlayerName();
std::string RemotePlayerName();

// Whether this connection has brought the other player's name message.
bool PeerNameReceived();

// Forgets that this connection brought a name message, so the next
// connection may start a game again, and how fast its chat came. Called
// when a connection opens or closes.
void ForgetPeerName();
