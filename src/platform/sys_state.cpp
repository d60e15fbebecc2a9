// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/sys_state.h"

// A function-local static: concurrent first calls still construct it only once.
CSysState& SysState()
{
    static CSysState state;
    return state;
}
