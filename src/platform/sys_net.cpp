// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/sys_net.h"

#include <arpa/inet.h>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <thread>

namespace
{
// A burst of connections waits in the queue for the host to take it.
constexpr int ListenBacklog = SOMAXCONN;
// Where the IPv4 address sits in an IPv4-mapped IPv6 address (::ffff:a.b.c.d).
constexpr int IPv4MappedOffset = 12;
constexpr int MicrosecondsPerMillisecond = 1000;

// A socket address of either family, with its length.
struct SockAddress
{
    // Zeroed, so the fields ToSockaddr doesn't set, such as the IPv6 scope, are 0. `length` is the
    // size of the family's own structure, not of this storage.
    sockaddr_storage storage = {};
    socklen_t length = 0;
    const sockaddr* get() const { return reinterpret_cast<const sockaddr*>(&storage); }
};

// Ports and IPv4 addresses are kept in host order and turned into network order here: port 80
// becomes the bytes 0, 80. The IPv6 address is an array of bytes already in network order and is
// copied as it is.
SockAddress ToSockaddr(const SysInetAddress& from)
{
    SockAddress out;
    if (from.ipv6)
    {
        auto* address = reinterpret_cast<sockaddr_in6*>(&out.storage);
        address->sin6_family = AF_INET6;
        address->sin6_port = htons(from.port);
        std::memcpy(&address->sin6_addr, from.address6, sizeof(from.address6));
        out.length = sizeof(sockaddr_in6);
        return out;
    }
    auto* address = reinterpret_cast<sockaddr_in*>(&out.storage);
    address->sin_family = AF_INET;
    address->sin_port = htons(from.port);
    address->sin_addr.s_addr = htonl(from.address);
    out.length = sizeof(sockaddr_in);
    return out;
}

// The address of a resolver result; false for a family other than the two.
bool FromSockaddr(const sockaddr* from, socklen_t length, SysInetAddress* out)
{
    // The length is checked before the cast, so a short address is not read past its end. `out` is
    // written only on success.
    if (from->sa_family == AF_INET && length >= static_cast<socklen_t>(sizeof(sockaddr_in)))
    {
        const auto* inet = reinterpret_cast<const sockaddr_in*>(from);
        *out = {};
        out->address = ntohl(inet->sin_addr.s_addr);
        out->port = ntohs(inet->sin_port);
        return true;
    }
    if (from->sa_family == AF_INET6 && length >= static_cast<socklen_t>(sizeof(sockaddr_in6)))
    {
        const auto* inet6 = reinterpret_cast<const sockaddr_in6*>(from);
        *out = {};
        out->ipv6 = true;
        std::memcpy(out->address6, &inet6->sin6_addr, sizeof(out->address6));
        out->port = ntohs(inet6->sin6_port);
        return true;
    }
    return false;
}

// Stays AF_UNSPEC when the system can't tell, which SysListen then treats as IPv4.
int SocketFamily(int fd)
{
    int family = AF_UNSPEC;
    socklen_t length = sizeof(family);
    getsockopt(fd, SOL_SOCKET, SO_DOMAIN, &family, &length);
    return family;
}

// Non-blocking, and each message leaves at once instead of waiting for the
// acknowledgement of the one before (a step is a few bytes and a player is
// waiting for it).
bool PrepareStream(int fd)
{
    const int on = 1;
    // The result is ignored, since a stream without this option still works, only slower. Failing
    // to become non-blocking does fail the call, because a blocking socket would hold up its
    // caller.
    setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof(on));
    // The present flags are read first so that adding one keeps the others.
    const int flags = fcntl(fd, F_GETFL, 0);
    return flags >= 0 && fcntl(fd, F_SETFL, flags | O_NONBLOCK) == 0;
}

// An interrupted call counts as well: nothing is wrong with the socket, and the caller simply
// tries again later.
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
    // Rounds up, so a short wait doesn't become none: 1500 microseconds give (1500 + 999) / 1000 =
    // 2 milliseconds, 1 gives 1, and 0 stays 0 and only looks.
    const int waitMilliseconds =
        (waitMicroseconds + MicrosecondsPerMillisecond - 1) / MicrosecondsPerMillisecond;
    // A timeout and a failed or interrupted poll are both false. POLLERR counts as ready, so that
    // a failed connection goes on to HasNoPendingError instead of seeming to wait.
    return poll(&entry, 1, waitMilliseconds) == 1 && (entry.revents & (POLLOUT | POLLERR)) != 0;
}

// Reading SO_ERROR also clears it, so a failure is reported to the first asker only.
bool HasNoPendingError(int fd)
{
    int error = 0;
    socklen_t length = sizeof(error);
    return getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) == 0 && error == 0;
}
} // namespace

void SysNetStartup()
{
    // Without this, writing to a connection the peer has closed could end the whole program. It
    // applies to the process, not to one socket.
    signal(SIGPIPE, SIG_IGN);
}

SysSocket SysTcpSocket(bool ipv6)
{
    const int fd = socket(ipv6 ? AF_INET6 : AF_INET, SOCK_STREAM, 0);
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

// Leaves the socket open on failure; closing it is up to the caller, as SysListenAnyFamily does.
bool SysListen(SysSocket s, uint16_t port)
{
    if (s == SysNoSocket)
    {
        return false;
    }
    const int on = 1;
    // Lets a restarted host take its port again while old connections on it are still winding
    // down.
    setsockopt(s, SOL_SOCKET, SO_REUSEADDR, &on, sizeof(on));
    SysInetAddress any;
    any.port = port;
    if (SocketFamily(s) == AF_INET6)
    {
        const int off = 0;
        // Has to come before bind. With the option off, the one IPv6 socket also takes IPv4
        // connections, which arrive as mapped addresses.
        setsockopt(s, IPPROTO_IPV6, IPV6_V6ONLY, &off, sizeof(off));
        any.ipv6 = true; // in6addr_any is all zeros
    }
    const SockAddress address = ToSockaddr(any);
    if (bind(s, address.get(), address.length) != 0)
    {
        return false;
    }
    return listen(s, ListenBacklog) == 0;
}

// Tries IPv6 first, as that socket can serve both families, and falls back to IPv4 where IPv6
// can't be used. A socket that couldn't be made needs no test here: SysListen and SysCloseSocket
// both accept SysNoSocket.
SysSocket SysListenAnyFamily(uint16_t port)
{
    for (const bool ipv6 : {true, false})
    {
        const SysSocket s = SysTcpSocket(ipv6);
        if (SysListen(s, port))
        {
            return s;
        }
        SysCloseSocket(s);
    }
    return SysNoSocket;
}

// Gives the real port after a bind to port 0, and 0 on failure.
uint16_t SysLocalPort(SysSocket s)
{
    sockaddr_storage storage = {};
    socklen_t length = sizeof(storage);
    SysInetAddress address;
    if (s == SysNoSocket || getsockname(s, reinterpret_cast<sockaddr*>(&storage), &length) != 0 ||
        !FromSockaddr(reinterpret_cast<const sockaddr*>(&storage), length, &address))
    {
        return 0;
    }
    return address.port;
}

SysSocket SysAccept(SysSocket listener)
{
    if (listener == SysNoSocket)
    {
        return SysNoSocket;
    }
    const int fd = accept(listener, nullptr, nullptr);
    // On a non-blocking listener this is also the plain case of nobody waiting, so SysNoSocket
    // here doesn't mean that the listener is broken.
    if (fd < 0)
    {
        return SysNoSocket;
    }
    // On Linux an accepted socket doesn't inherit the listener's non-blocking mode, so it is set
    // again.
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
    int family = address.ss_family;
    if (family == AF_INET)
    {
        raw = &reinterpret_cast<const sockaddr_in*>(&address)->sin_addr;
    }
    else if (family == AF_INET6)
    {
        const in6_addr& six = reinterpret_cast<const sockaddr_in6*>(&address)->sin6_addr;
        raw = &six;
        // An IPv4 peer of a dual-stack listener is named as IPv4.
        if (IN6_IS_ADDR_V4MAPPED(&six))
        {
            family = AF_INET;
            // Points at the last four of the sixteen bytes, which are the IPv4 address in network
            // order, as inet_ntop expects it.
            raw = &six.s6_addr[IPv4MappedOffset];
        }
    }
    if (raw == nullptr || inet_ntop(family, raw, text, sizeof(text)) == nullptr)
    {
        return "an unknown address";
    }
    return text;
}

// Made to be called again with the same socket until it stops answering Pending. The first call
// starts the connection and later ones ask after it; each waits at most about `waitMicroseconds`.
SysConnectStatus SysConnectStep(SysSocket s, const SysInetAddress& to, int waitMicroseconds)
{
    if (s == SysNoSocket)
    {
        return SysConnectStatus::Refused;
    }
    const SockAddress address = ToSockaddr(to);
    if (connect(s, address.get(), address.length) == 0 ||
        errno == EISCONN)
    {
        return SysConnectStatus::Connected;
    }
    // These three mean that the connection is still being made; other errors end the attempt.
    if (errno != EINPROGRESS && errno != EALREADY && errno != EINTR)
    {
        return SysConnectStatus::Refused;
    }
    if (!WaitWritable(s, waitMicroseconds))
    {
        return SysConnectStatus::Pending;
    }
    // Writable alone isn't success, because a refused connection becomes writable too. The pending
    // error tells the two apart.
    return HasNoPendingError(s) ? SysConnectStatus::Connected : SysConnectStatus::Refused;
}

// May send less than asked: with 1000 bytes given and room for 600 it answers Done with 600, and
// the caller has to send the other 400 later.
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
    // A capacity of 0 is turned away because recv would then return 0, which would read as the
    // peer having closed.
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

// Blocks until the resolver answers, which can take seconds; SysStartHostLookup does the same on
// another thread. The first IPv4 or IPv6 result wins. No service is asked for, so the port comes
// back as 0 and the caller fills it in.
bool SysResolveHost(const std::string& name, SysInetAddress* address)
{
    addrinfo hints = {};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* results = nullptr;
    if (getaddrinfo(name.c_str(), nullptr, &hints, &results) != 0 || results == nullptr)
    {
        return false;
    }
    bool found = false;
    for (const addrinfo* entry = results; entry != nullptr && !found; entry = entry->ai_next)
    {
        found = entry->ai_addr != nullptr &&
                FromSockaddr(entry->ai_addr, entry->ai_addrlen, address);
    }
    freeaddrinfo(results);
    return found;
}

std::shared_ptr<SysHostLookup> SysStartHostLookup(const std::string& name)
{
    // Shared by the caller and the thread, so the caller may drop its pointer early and the
    // detached thread still has a valid place to write.
    auto lookup = std::make_shared<SysHostLookup>();
    std::thread(
        [lookup, name]
        {
            lookup->found = SysResolveHost(name, &lookup->address);
            // Stored last, with release order: a reader that sees `done` true through an acquire
            // load also sees `found` and `address` complete. Before that, neither may be read.
            lookup->done.store(true, std::memory_order_release);
        })
        .detach();
    return lookup;
}

bool SysParseDottedAddress(const std::string& text, uint32_t* address)
{
    in_addr parsed = {};
    // Accepts the full four-part form only, with no host names or shortened forms. `address` is
    // left alone on failure and is in host order on success.
    if (inet_pton(AF_INET, text.c_str(), &parsed) != 1)
    {
        return false;
    }
    *address = ntohl(parsed.s_addr);
    return true;
}

std::vector<std::string> SysLocalAddresses()
{
    std::vector<std::string> four;
    std::vector<std::string> six;
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0)
    {
        return {};
    }
    for (const ifaddrs* entry = list; entry != nullptr; entry = entry->ifa_next)
    {
        // An interface without an address has a null pointer here, so that test must come first.
        if (entry->ifa_addr == nullptr || (entry->ifa_flags & IFF_UP) == 0 ||
            (entry->ifa_flags & IFF_LOOPBACK) != 0)
        {
            continue;
        }
        char text[INET6_ADDRSTRLEN] = {};
        if (entry->ifa_addr->sa_family == AF_INET)
        {
            const auto* in = reinterpret_cast<const sockaddr_in*>(entry->ifa_addr);
            if (inet_ntop(AF_INET, &in->sin_addr, text, sizeof text) != nullptr)
            {
                four.emplace_back(text);
            }
        }
        else if (entry->ifa_addr->sa_family == AF_INET6)
        {
            const auto* in6 = reinterpret_cast<const sockaddr_in6*>(entry->ifa_addr);
            // A link-local address means nothing without the interface it belongs to, so it is
            // left out.
            if (IN6_IS_ADDR_LINKLOCAL(&in6->sin6_addr) == 0 &&
                inet_ntop(AF_INET6, &in6->sin6_addr, text, sizeof text) != nullptr)
            {
                six.emplace_back(text);
            }
        }
    }
    freeifaddrs(list);
    // IPv4 addresses come first, each family in the system's order.
    four.insert(four.end(), six.begin(), six.end());
    std::vector<std::string> unique;
    for (const std::string& address : four)
    {
        // Keeps the first of equal addresses, and with it the order; the list is short enough for
        // a plain search.
        if (std::find(unique.begin(), unique.end(), address) == unique.end())
        {
            unique.push_back(address);
        }
    }
    return unique;
}
