// What an instance does with each message from the other one. The handler
// itself is CGame::HandleMessage (game/game.h), defined in message_handler.cpp
// beside the helpers below; it reads the match's recvBuffer, which holds one
// whole message as it came off the wire (network byte order).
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

// Forgets that this connection brought a name message, so the next
// connection may start a game again. Called when a connection closes.
void ForgetPeerName();
