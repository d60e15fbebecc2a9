// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/common_state.h"

#include "common/match_state.h"

#include "common/frame_timer.h"
#include "common/settings.h"

// Assigns default-built objects over the shared records in place, so their addresses stay valid.
void ResetCommonState()
{
    settings = CSettings();
    settings.ForgetKeptChoices();
    frameTimer = CFrameTimer();
    ResetMatchState();
}
