// SPDX-License-Identifier: GPL-3.0-or-later
// What an instance does with each message from the other one. The handler
// itself is CGame::HandleMessage (game/game.h), defined in message_handler.cpp
// beside the helpers below; it reads the match's recvBuffer, which holds one
// whole message as it came off the wire (network byte order). Chat that
// arrives faster than a person types is dropped (net/chat_rate.h).
#pragma once

#include "common/types.h"

#include <string>

// Whether a step or undo received now comes in turn: a match is running and
// the side to move is the one the other instance plays.
bool RemoteSideToMove();

// The side that the other instance plays, and the names of both players as
// the chat lines show them.
int RemoteSide();
std::string LocalPlayerName();
std::string RemotePlayerName();

// Whether this connection has brought the other player's name message.
bool PeerNameReceived();

// Forgets that this connection brought a name message, so the next
// connection may start a game again, and how fast its chat came. Called
// when a connection opens or closes.
void ForgetPeerName();
