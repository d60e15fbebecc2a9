// SPDX-License-Identifier: GPL-3.0-or-later
// TCP sockets for the network game: non-blocking IPv4 and IPv6 stream
// sockets in the program's own terms. The only file that sees the system's
// socket headers is sys_net.cpp. No call here blocks for longer than the wait
// it is given, with one exception: SysResolveHost waits for the system's
// resolver (SysStartHostLookup runs it on a thread of its own).
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// A socket handle; SysNoSocket when there is none.
using SysSocket = int;
constexpr SysSocket SysNoSocket = -1;

// An IPv4 address (host byte order) or an IPv6 address (network byte order,
// when `ipv6`), and a port in host byte order.
struct SysInetAddress
{
    uint32_t address = 0;
    uint16_t port = 0;
    bool ipv6 = false;
    uint8_t address6[16] = {};
};

// Outcome of one send or receive on a non-blocking socket.
enum class SysIoStatus : int32_t
{
    Done = 0,       // `bytes` bytes moved (at least one)
    WouldBlock = 1, // nothing can move now; try again later
    Closed = 2,     // the other end closed the connection (receive only)
    Failed = 3,     // the connection is broken
};

struct SysIoResult
{
    SysIoStatus status = SysIoStatus::Failed;
    int bytes = 0;
};

// Outcome of one connection attempt step of a joiner.
enum class SysConnectStatus : int32_t
{
    Connected = 0, // the connection is up
    Pending = 1,   // still in progress; call again with the same socket
    Refused = 2,   // this socket failed; a new attempt needs a fresh socket
};

// The addresses of this machine's interfaces that are up, in numeric form
// ("192.168.1.20", "2001:db8::5"), IPv4 first, each once: the loopback
// interface and link-local IPv6 addresses (fe80::/10, usable only with an
// interface named) left out. Empty when there is none or the system cannot
// list them.
std::vector<std::string> SysLocalAddresses();

// Makes the process immune to SIGPIPE, so a peer that vanishes can never end
// the program. Idempotent.
void SysNetStartup();

// A new non-blocking TCP socket of the IPv4 or the IPv6 family, or SysNoSocket.
SysSocket SysTcpSocket(bool ipv6 = false);

// Binds `socket` to every local interface on `port` with SO_REUSEADDR (so a
// new game can bind at once after the last one) and listens with a backlog
// that holds a burst (SOMAXCONN): probes never make a player wait for a
// retried SYN. An IPv6 socket takes IPv4 connections too (IPV6_V6ONLY off) where
// the system allows it. False when binding or listening failed.
bool SysListen(SysSocket socket, uint16_t port);

// A listening socket on `port` for both families where the system allows
// it, else for IPv4 alone; SysNoSocket when neither can bind.
SysSocket SysListenAnyFamily(uint16_t port);

// The port a bound socket listens on (host order), or 0.
uint16_t SysLocalPort(SysSocket socket);

// Accepts one waiting connection without blocking; the new socket is
// non-blocking too. SysNoSocket when nobody is waiting.
SysSocket SysAccept(SysSocket listener);

// The address of the other end of a connected socket as text ("127.0.0.1"),
// for log lines; "an unknown address" when the system cannot tell.
std::string SysPeerAddressText(SysSocket socket);

// One step of a non-blocking connect: starts or continues the attempt, waits
// at most `waitMicroseconds` for it to complete, and reports Connected only
// when the socket has no pending error (SO_ERROR 0).
SysConnectStatus SysConnectStep(SysSocket socket, const SysInetAddress& to, int waitMicroseconds);

// Sends up to `length` bytes; never raises SIGPIPE.
SysIoResult SysSend(SysSocket socket, const uint8_t* data, int length);

// Receives up to `capacity` bytes.
SysIoResult SysReceive(SysSocket socket, uint8_t* data, int capacity);

// Closes the socket; SysNoSocket is ignored.
void SysCloseSocket(SysSocket socket);

// Resolves a host name (or a numeric address of either family) to its first
// address of any family. False when it has none. Blocks until the system's
// resolver answers, which for a name it cannot reach may take seconds.
bool SysResolveHost(const std::string& name, SysInetAddress* address);

// A host-name lookup that runs on a thread of its own, so the frame never
// waits for the name service. `address` and `found` are valid once `done`
// reads true. Whoever drops the last reference, the caller or the finished
// lookup, frees it: a lookup the caller gave up on ends by itself.
struct SysHostLookup
{
    std::atomic<bool> done = false;
    bool found = false;
    SysInetAddress address;
};
std::shared_ptr<SysHostLookup> SysStartHostLookup(const std::string& name);

// Parses a dotted IPv4 address ("127.0.0.1"). False when the text is not one.
bool SysParseDottedAddress(const std::string& text, uint32_t* address);
