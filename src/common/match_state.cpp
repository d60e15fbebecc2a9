// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/match_state.h"

#include "common/net_status.h"
#include "common/replay_state.h"

CMatchSession* matchSession = nullptr;
CScreenState* screen = nullptr;

void ResetMatchState()
{
    if (matchSession != nullptr)
    {
        *matchSession = CMatchSession{};
    }
    if (screen != nullptr)
    {
        *screen = CScreenState{};
    }
    ResetNetStatus();
    ResetReplayState();
}
