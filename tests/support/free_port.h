// SPDX-License-Identifier: GPL-3.0-or-later
// A loopback TCP port that was free a moment ago, for tests that start a
// host: chosen at run time, never fixed.
#pragma once

#include "platform/sys_net.h"

#include <cstdint>

inline uint16_t FreePort()
{
    const SysSocket probe = SysTcpSocket();
    SysListen(probe, 0);
    const uint16_t port = SysLocalPort(probe);
    SysCloseSocket(probe);
    return port;
}
