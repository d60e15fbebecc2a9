// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/sys_net.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <ctime>
#include <vector>

namespace
{
constexpr uint32_t Loopback = 0x7F000001;
constexpr int WaitMicroseconds = 1000;
// Bounds every retry loop; on loopback each step finishes in far fewer.
constexpr int MaxTries = 2000;

// Owns its three sockets and closes them when the scope ends, also when an assertion leaves a test
// early. A test that closes one itself must set the member back to SysNoSocket, or the destructor
// would close the same handle again.
struct Pair
{
    SysSocket listener = SysNoSocket;
    SysSocket joiner = SysNoSocket;
    SysSocket accepted = SysNoSocket;

    ~Pair()
    {
        SysCloseSocket(accepted);
        SysCloseSocket(joiner);
        SysCloseSocket(listener);
    }
};

// A listener on a free loopback port and a joiner connected to it.
void Connect(Pair& pair, uint16_t port = 0)
{
    pair.listener = SysTcpSocket();
    ASSERT_TRUE(SysListen(pair.listener, port));
    const uint16_t bound = SysLocalPort(pair.listener);
    ASSERT_NE(bound, 0);
    pair.joiner = SysTcpSocket();
    SysConnectStatus status = SysConnectStatus::Pending;
    for (int i = 0; i < MaxTries && status == SysConnectStatus::Pending; ++i)
    {
        status = SysConnectStep(pair.joiner, {Loopback, bound}, WaitMicroseconds);
    }
    ASSERT_EQ(status, SysConnectStatus::Connected);
    // SysNoSocket here means that no connection is ready yet, so the accept is repeated.
    for (int i = 0; i < MaxTries && pair.accepted == SysNoSocket; ++i)
    {
        pair.accepted = SysAccept(pair.listener);
    }
    ASSERT_NE(pair.accepted, SysNoSocket);
}

// Polls until something other than WouldBlock arrives, pausing half a millisecond between tries,
// so it gives up after roughly a second at the earliest and then returns that last WouldBlock. It
// doesn't gather bytes up to the capacity: the first successful read is the result.
SysIoResult ReceiveSoon(SysSocket s, uint8_t* data, int capacity)
{
    SysIoResult result;
    for (int i = 0; i < MaxTries; ++i)
    {
        result = SysReceive(s, data, capacity);
        if (result.status != SysIoStatus::WouldBlock)
        {
            return result;
        }
        struct timespec pause = {0, 500000};
        nanosleep(&pause, nullptr);
    }
    return result;
}
} // namespace

TEST(SysNet, BytesFlowBothWaysAndAClosedPeerIsSeen)
{
    Pair pair;
    Connect(pair);
    uint8_t buffer[16] = {};
    EXPECT_EQ(SysReceive(pair.accepted, buffer, sizeof(buffer)).status, SysIoStatus::WouldBlock);
    EXPECT_EQ(SysAccept(pair.listener), SysNoSocket);

    const uint8_t hello[] = {1, 2, 3, 4, 5};
    EXPECT_EQ(SysSend(pair.joiner, hello, 5).bytes, 5);
    // Room for 3 of the 5 bytes: the other 2 must stay queued for the next read, which offers room
    // for 10 and still gets 2.
    SysIoResult got = ReceiveSoon(pair.accepted, buffer, 3);
    EXPECT_EQ(got.status, SysIoStatus::Done);
    EXPECT_EQ(got.bytes, 3);
    got = ReceiveSoon(pair.accepted, buffer + 3, 10);
    EXPECT_EQ(got.bytes, 2);
    EXPECT_EQ(std::vector<uint8_t>(buffer, buffer + 5), std::vector<uint8_t>(hello, hello + 5));

    EXPECT_EQ(SysSend(pair.accepted, hello, 1).bytes, 1);
    EXPECT_EQ(ReceiveSoon(pair.joiner, buffer, 16).bytes, 1);

    SysCloseSocket(pair.joiner);
    pair.joiner = SysNoSocket;
    EXPECT_EQ(ReceiveSoon(pair.accepted, buffer, 16).status, SysIoStatus::Closed);
}

TEST(SysNet, SendingToAVanishedPeerFailsWithoutSigpipe)
{
    // The signal's default action, as before SysNetStartup: the send itself
    // must not raise the signal. What an earlier test set comes back after.
    struct DefaultSigpipe
    {
        void (*const previous)(int) = signal(SIGPIPE, SIG_DFL);
        ~DefaultSigpipe() { signal(SIGPIPE, previous); }
    } defaultSigpipe;
    ASSERT_NE(defaultSigpipe.previous, SIG_ERR);
    Pair pair;
    Connect(pair);
    SysCloseSocket(pair.accepted);
    pair.accepted = SysNoSocket;
    const std::vector<uint8_t> block(4096, 7);
    SysIoStatus status = SysIoStatus::Done;
    // One send is not enough: TCP can accept data locally before the closed end's reset arrives,
    // so early sends may report Done.
    for (int i = 0; i < MaxTries && status != SysIoStatus::Failed; ++i)
    {
        status = SysSend(pair.joiner, block.data(), static_cast<int>(block.size())).status;
    }
    EXPECT_EQ(status, SysIoStatus::Failed);
}

TEST(SysNet, RefusedConnectNeedsAFreshSocketAndThenSucceeds)
{
    // Find a free port, then leave it without a listener.
    SysSocket probe = SysTcpSocket();
    ASSERT_TRUE(SysListen(probe, 0));
    const uint16_t port = SysLocalPort(probe);
    // Closed before the joiner tries, so that the port is known but nobody listens on it.
    SysCloseSocket(probe);

    SysSocket joiner = SysTcpSocket();
    SysConnectStatus status = SysConnectStatus::Pending;
    for (int i = 0; i < MaxTries && status == SysConnectStatus::Pending; ++i)
    {
        status = SysConnectStep(joiner, {Loopback, port}, WaitMicroseconds);
    }
    EXPECT_EQ(status, SysConnectStatus::Refused);
    SysCloseSocket(joiner);

    // The host comes up on that port; a fresh socket connects.
    Pair pair;
    Connect(pair, port);
    EXPECT_EQ(SysLocalPort(pair.listener), port);
}

TEST(SysNet, HostCanListenAgainAtOnceOnTheSamePort)
{
    uint16_t port = 0;
    {
        // The inner scope closes all three sockets before the port is listened on again; only the
        // number outlives it.
        Pair pair;
        Connect(pair);
        port = SysLocalPort(pair.listener);
        // The host closes first, which leaves its side of the connection waiting.
        SysCloseSocket(pair.accepted);
        pair.accepted = SysNoSocket;
    }
    SysSocket again = SysTcpSocket();
    EXPECT_TRUE(SysListen(again, port));
    SysCloseSocket(again);
}

TEST(SysNet, AddressesByNameAndDotted)
{
    uint32_t address = 0;
    EXPECT_TRUE(SysParseDottedAddress("127.0.0.1", &address));
    EXPECT_EQ(address, Loopback);
    // In order: nothing, too few parts, a part above 255, a trailing space, an empty part.
    for (const char* bad : {"", "1.2.3", "256.1.1.1", "127.0.0.1 ", "1..2.3"})
    {
        EXPECT_FALSE(SysParseDottedAddress(bad, &address)) << bad;
    }
    SysInetAddress resolved;
    EXPECT_TRUE(SysResolveHost("localhost", &resolved));
    EXPECT_FALSE(resolved.ipv6);
    EXPECT_EQ(resolved.address >> 24, 127u);
    EXPECT_FALSE(SysResolveHost("no-such-host.invalid", &resolved));
    // A numeric IPv6 address goes the same way as a name.
    EXPECT_TRUE(SysResolveHost("::1", &resolved));
    EXPECT_TRUE(resolved.ipv6);
    EXPECT_EQ(resolved.address6[15], 1);
}

// The addresses a joiner could use: each numeric and of its family, each
// once, IPv4 before IPv6, none of the loopback interface nor link-local.
// (Only read: the test sends nothing to them.)
TEST(SysNet, LocalAddressesAreNumericDistinctAndNotLoopback)
{
    const std::vector<std::string> addresses = SysLocalAddresses();
    bool seenSix = false;
    for (const std::string& text : addresses)
    {
        SCOPED_TRACE(text);
        EXPECT_EQ(std::count(addresses.begin(), addresses.end(), text), 1);
        const bool six = text.find(':') != std::string::npos;
        EXPECT_FALSE(seenSix && !six) << "IPv4 first";
        seenSix = seenSix || six;
        uint32_t dotted = 0;
        EXPECT_EQ(SysParseDottedAddress(text, &dotted), !six);
        SysInetAddress address;
        ASSERT_TRUE(SysResolveHost(text, &address)) << "numeric, no name lookup";
        EXPECT_EQ(address.ipv6, six);
        EXPECT_NE(text.rfind("127.", 0), 0u);
        EXPECT_NE(text, "::1");
        EXPECT_NE(text.rfind("fe80:", 0), 0u);
    }
}
