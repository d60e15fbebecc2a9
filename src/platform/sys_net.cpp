#include "platform/sys_net.h"

#include <arpa/inet.h>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace
{
constexpr int ListenBacklog = 1;
constexpr int MicrosecondsPerMillisecond = 1000;

sockaddr_in ToSockaddr(const SysInetAddress& from)
{
    sockaddr_in address = {};
    address.sin_family = AF_INET;
    address.sin_port = htons(from.port);
    address.sin_addr.s_addr = htonl(from.address);
    return address;
}

// Non-blocking, and each message leaves at once instead of waiting for the
// acknowledgement of the one before (a step is a few bytes and a player is
// waiting for it).
bool PrepareStream(int fd)
{
    const int on = 1;
    setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof(on));
    const int flags = fcntl(fd, F_GETFL, 0);
    return flags >= 0 && fcntl(fd, F_SETFL, flags | O_NONBLOCK) == 0;
}

bool IsWouldBlock(int error)
{
    return error == EAGAIN || error == EWOULDBLOCK || error == EINTR;
}

// poll in place of select: the same wait, without select's limit on
// descriptor numbers.
bool WaitWritable(int fd, int waitMicroseconds)
{
    pollfd entry = {};
    entry.fd = fd;
    entry.events = POLLOUT;
    const int waitMilliseconds =
        (waitMicroseconds + MicrosecondsPerMillisecond - 1) / MicrosecondsPerMillisecond;
    return poll(&entry, 1, waitMilliseconds) == 1 && (entry.revents & (POLLOUT | POLLERR)) != 0;
}

bool HasNoPendingError(int fd)
{
    int error = 0;
    socklen_t length = sizeof(error);
    return getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) == 0 && error == 0;
}
} // namespace

void SysNetStartup()
{
    signal(SIGPIPE, SIG_IGN);
}

SysSocket SysTcpSocket()
{
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0)
    {
        return SysNoSocket;
    }
    if (!PrepareStream(fd))
    {
        close(fd);
        return SysNoSocket;
    }
    return fd;
}

bool SysListen(SysSocket s, uint16_t port)
{
    if (s == SysNoSocket)
    {
        return false;
    }
    const int on = 1;
    setsockopt(s, SOL_SOCKET, SO_REUSEADDR, &on, sizeof(on));
    const sockaddr_in address = ToSockaddr({INADDR_ANY, port});
    if (bind(s, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0)
    {
        return false;
    }
    return listen(s, ListenBacklog) == 0;
}

uint16_t SysLocalPort(SysSocket s)
{
    sockaddr_in address = {};
    socklen_t length = sizeof(address);
    if (s == SysNoSocket || getsockname(s, reinterpret_cast<sockaddr*>(&address), &length) != 0 ||
        address.sin_family != AF_INET)
    {
        return 0;
    }
    return ntohs(address.sin_port);
}

SysSocket SysAccept(SysSocket listener)
{
    if (listener == SysNoSocket)
    {
        return SysNoSocket;
    }
    const int fd = accept(listener, nullptr, nullptr);
    if (fd < 0)
    {
        return SysNoSocket;
    }
    if (!PrepareStream(fd))
    {
        close(fd);
        return SysNoSocket;
    }
    return fd;
}

std::string SysPeerAddressText(SysSocket s)
{
    sockaddr_storage address = {};
    socklen_t length = sizeof(address);
    char text[INET6_ADDRSTRLEN] = {};
    if (s == SysNoSocket || getpeername(s, reinterpret_cast<sockaddr*>(&address), &length) != 0)
    {
        return "an unknown address";
    }
    const void* raw = nullptr;
    if (address.ss_family == AF_INET)
    {
        raw = &reinterpret_cast<const sockaddr_in*>(&address)->sin_addr;
    }
    else if (address.ss_family == AF_INET6)
    {
        raw = &reinterpret_cast<const sockaddr_in6*>(&address)->sin6_addr;
    }
    if (raw == nullptr || inet_ntop(address.ss_family, raw, text, sizeof(text)) == nullptr)
    {
        return "an unknown address";
    }
    return text;
}

SysConnectStatus SysConnectStep(SysSocket s, const SysInetAddress& to, int waitMicroseconds)
{
    if (s == SysNoSocket)
    {
        return SysConnectStatus::Refused;
    }
    const sockaddr_in address = ToSockaddr(to);
    if (connect(s, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0 ||
        errno == EISCONN)
    {
        return SysConnectStatus::Connected;
    }
    if (errno != EINPROGRESS && errno != EALREADY && errno != EINTR)
    {
        return SysConnectStatus::Refused;
    }
    if (!WaitWritable(s, waitMicroseconds))
    {
        return SysConnectStatus::Pending;
    }
    return HasNoPendingError(s) ? SysConnectStatus::Connected : SysConnectStatus::Refused;
}

SysIoResult SysSend(SysSocket s, const uint8_t* data, int length)
{
    if (s == SysNoSocket || length <= 0)
    {
        return {SysIoStatus::Failed, 0};
    }
    const ssize_t sent = send(s, data, static_cast<size_t>(length), MSG_NOSIGNAL);
    if (sent > 0)
    {
        return {SysIoStatus::Done, static_cast<int>(sent)};
    }
    if (sent < 0 && IsWouldBlock(errno))
    {
        return {SysIoStatus::WouldBlock, 0};
    }
    return {SysIoStatus::Failed, 0};
}

SysIoResult SysReceive(SysSocket s, uint8_t* data, int capacity)
{
    if (s == SysNoSocket || capacity <= 0)
    {
        return {SysIoStatus::Failed, 0};
    }
    const ssize_t received = recv(s, data, static_cast<size_t>(capacity), 0);
    if (received > 0)
    {
        return {SysIoStatus::Done, static_cast<int>(received)};
    }
    if (received == 0)
    {
        return {SysIoStatus::Closed, 0};
    }
    return {IsWouldBlock(errno) ? SysIoStatus::WouldBlock : SysIoStatus::Failed, 0};
}

void SysCloseSocket(SysSocket s)
{
    if (s != SysNoSocket)
    {
        close(s);
    }
}

bool SysResolveHost(const std::string& name, uint32_t* address)
{
    addrinfo hints = {};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* results = nullptr;
    if (getaddrinfo(name.c_str(), nullptr, &hints, &results) != 0 || results == nullptr)
    {
        return false;
    }
    bool found = false;
    for (const addrinfo* entry = results; entry != nullptr && !found; entry = entry->ai_next)
    {
        if (entry->ai_family == AF_INET && entry->ai_addr != nullptr &&
            entry->ai_addrlen >= sizeof(sockaddr_in))
        {
            const auto* inet = reinterpret_cast<const sockaddr_in*>(entry->ai_addr);
            *address = ntohl(inet->sin_addr.s_addr);
            found = true;
        }
    }
    freeaddrinfo(results);
    return found;
}

bool SysParseDottedAddress(const std::string& text, uint32_t* address)
{
    in_addr parsed = {};
    if (inet_pton(AF_INET, text.c_str(), &parsed) != 1)
    {
        return false;
    }
    *address = ntohl(parsed.s_addr);
    return true;
}
