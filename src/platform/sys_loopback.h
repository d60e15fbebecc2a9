// SPDX-License-Identifier: GPL-3.0-or-later
// A listening socket that only this machine can reach: bound to 127.0.0.1
// on a port the system picks, non-blocking, for handing a stream that came
// another way (ICE) to the game's own TCP connection.
#pragma once

#include "platform/sys_net.h"

// SysNoSocket when it cannot be made; SysLocalPort tells its port.
SysSocket SysListenOnLoopback();
