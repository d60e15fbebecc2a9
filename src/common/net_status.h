// SPDX-License-Identifier: GPL-3.0-or-later
// What the connection has to show the player, kept where the interface
// below the network code can read it: the chat lines of the match (written
// by the connection and by the local chat entry, shown by the chat box) and
// one line about the connection for the HUD (waiting for a lost peer, the
// colours settled, a fallback to this computer).
#pragma once

#include "common/log.h"

#include <string>
#include <vector>

struct CNetStatus
{
    CLog chatLines;
    // Empty when there is nothing to say.
    std::string notice;
    // The waiting screen's lines while a network game is being set up from
    // the main menu (hosting and waiting for a player, or joining attempt
    // by attempt); empty, and no waiting screen, otherwise.
    std::vector<std::string> waitLines;
    // While a match waits for its lost player, what the HUD says in place of
    // whose move it is, and what a press here is answered with: "Waiting for
    // Bob to come back: 52 s". Empty otherwise.
    std::string waiting;
};

extern CNetStatus netStatus;

// Both back to a new run's: no chat line, no notice.
void ResetNetStatus();
