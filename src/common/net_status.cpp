// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/net_status.h"

// Holds the shared network status; a reset puts every field at its default.
CNetStatus netStatus;

void ResetNetStatus()
{
    netStatus = CNetStatus{};
}
