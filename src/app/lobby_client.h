// SPDX-License-Identifier: GPL-3.0-or-later
// The lobby as the player uses it, from the console: "lobby join" logs in to
// the server the settings name and joins the room under the local player's
// name, and the room's chat, its players coming and going and the
// invitations appear in the console's log. A hosted game waiting for its
// joiner is announced in the room by its colour and version; no address is
// ever sent. The lobby runs beside any match: losing it ends nothing else.
#pragma once

#include "net/lobby.h"

#include <string>

// Once per frame: runs the lobby's connection and logs what came.
void ServiceLobby();

// Runs a "lobby ..." console line (`words`: what follows "lobby", as typed).
void RunLobbyCommand(const std::string& words);

// The console's echo of that line, with a password hidden.
std::string LobbyCommandShown(const std::string& words);

// Whether `text` is a lobby command line ("lobby" and what follows).
bool IsLobbyCommand(const std::string& text);

// The lobby of this run (tests read it).
const CLobby& RunLobby();

// Leaves the lobby and forgets it.
void ResetLobby();
