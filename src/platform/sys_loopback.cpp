// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/sys_loopback.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

// Asks for port 0, so each call gets a free port of the system's choosing. A socket that can't be
// bound or can't listen is closed here, and the caller owns the one returned.
SysSocket SysListenOnLoopback()
{
    const int s = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (s < 0)
    {
        return SysNoSocket;
    }
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    if (bind(s, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        listen(s, 4) != 0)
    {
        close(s);
        return SysNoSocket;
    }
    return s;
}
