// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/match_state.h"

#include "common/net_status.h"

// Holds the shared match and screen, and resets them together with the network status.
CMatchSession matchSession;
CScreenState screen;

void ResetMatchState()
{
    matchSession = CMatchSession{};
    screen = CScreenState{};
    ResetNetStatus();
}
