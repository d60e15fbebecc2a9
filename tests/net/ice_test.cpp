// SPDX-License-Identifier: GPL-3.0-or-later
// The stream through home routers on real sockets: two ICE agents swap
// their descriptions and carry the game's bytes both ways, directly, and
// relayed through a real coturn (started by scripts/lobby-server.sh on this
// machine's own address and a free port) when only relayed candidates may
// be used.
#include "platform/sys_ice.h"
#include "support/child_process.h"
#include "support/free_port.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

namespace
{
constexpr auto LongWait = std::chrono::seconds(30);

// The first IPv4 address of an interface that is up and not loopback, or
// empty.
std::string OwnAddress()
{
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0)
    {
        return "";
    }
    std::string found;
    for (const ifaddrs* entry = list; entry != nullptr && found.empty(); entry = entry->ifa_next)
    {
        if (entry->ifa_addr != nullptr && entry->ifa_addr->sa_family == AF_INET &&
            (entry->ifa_flags & IFF_UP) != 0 && (entry->ifa_flags & IFF_LOOPBACK) == 0)
        {
            char text[INET_ADDRSTRLEN] = {};
            inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in*>(entry->ifa_addr)->sin_addr,
                      text, sizeof text);
            found = text;
        }
    }
    freeifaddrs(list);
    return found;
}

bool WaitFor(const std::function<bool()>& done)
{
    const auto until = std::chrono::steady_clock::now() + LongWait;
    for (;;)
    {
        SysIcePump();
        if (done())
        {
            return true;
        }
        if (std::chrono::steady_clock::now() > until)
        {
            return false;
        }
    }
}

// Two agents that swap descriptions and connect; the route each took.
struct IcePair
{
    SysIceHandle inviter = 0;
    SysIceHandle invited = 0;
    ~IcePair()
    {
        SysIceClose(inviter);
        SysIceClose(invited);
    }
    void Connect(const SysIceServers& servers)
    {
        inviter = SysIceOpen(true, servers);
        invited = SysIceOpen(false, servers);
        ASSERT_NE(inviter, 0);
        ASSERT_NE(invited, 0);
        ASSERT_TRUE(WaitFor(
            [&] {
                return !SysIceLocalDescription(inviter).empty() &&
                       !SysIceLocalDescription(invited).empty();
            }));
        ASSERT_TRUE(SysIceSetRemoteDescription(invited, SysIceLocalDescription(inviter)));
        ASSERT_TRUE(SysIceSetRemoteDescription(inviter, SysIceLocalDescription(invited)));
        ASSERT_TRUE(WaitFor(
            [&]
            {
                return SysIceCurrentState(inviter) == SysIceState::Connected &&
                       SysIceCurrentState(invited) == SysIceState::Connected;
            }));
    }
    // Sends `count` bytes each way and checks they arrive whole and in order.
    void Carry(size_t count)
    {
        std::vector<uint8_t> there(count);
        std::vector<uint8_t> back(count);
        for (size_t i = 0; i < count; ++i)
        {
            there[i] = static_cast<uint8_t>(i * 13 + 1);
            back[i] = static_cast<uint8_t>(i * 7 + 3);
        }
        ASSERT_TRUE(SysIceSend(inviter, there.data(), there.size()));
        ASSERT_TRUE(SysIceSend(invited, back.data(), back.size()));
        std::vector<uint8_t> gotThere;
        std::vector<uint8_t> gotBack;
        ASSERT_TRUE(WaitFor(
            [&]
            {
                const std::vector<uint8_t> a = SysIceReceive(invited);
                const std::vector<uint8_t> b = SysIceReceive(inviter);
                gotThere.insert(gotThere.end(), a.begin(), a.end());
                gotBack.insert(gotBack.end(), b.begin(), b.end());
                return gotThere.size() >= count && gotBack.size() >= count;
            }));
        EXPECT_EQ(gotThere, there);
        EXPECT_EQ(gotBack, back);
    }
};
} // namespace

TEST(Ice, TwoAgentsConnectDirectlyAndCarryBytesBothWays)
{
    IcePair pair;
    pair.Connect({});
    EXPECT_EQ(SysIceRoute(pair.inviter), "host");
    // One 72-byte message, then a burst larger than the stream's window.
    pair.Carry(72);
    pair.Carry(72 * 4000);
}

TEST(Ice, AStreamGoesThroughTheRelayWhenNothingElseMay)
{
    if (std::system("command -v prosody turnserver > /dev/null") != 0)
    {
        GTEST_SKIP() << "needs prosody and coturn (scripts/test-packages.txt)";
    }
    // The agents' host sockets are bound to the machine's own addresses,
    // from which loopback is not reached: the relay listens on one of them.
    const std::string turnAddress = OwnAddress();
    if (turnAddress.empty())
    {
        GTEST_SKIP() << "needs an IPv4 address besides loopback";
    }
    CTempDir dir;
    const uint16_t xmpp = FreePort();
    uint16_t turn = FreePort();
    while (turn == xmpp)
    {
        turn = FreePort();
    }
    setenv("XMPP_PORT", std::to_string(xmpp).c_str(), 1);
    setenv("TURN_PORT", std::to_string(turn).c_str(), 1);
    setenv("TURN_SECRET", "a secret of the test", 1);
    setenv("LOBBY_ADDRESS", turnAddress.c_str(), 1);
    CChild servers({"bash", VALDORAN_LOBBY_SERVER, "run", dir.Path("run")}, true);
    unsetenv("XMPP_PORT");
    unsetenv("TURN_PORT");
    unsetenv("TURN_SECRET");
    unsetenv("LOBBY_ADDRESS");
    ASSERT_EQ(servers.Line(), "ready");

    SysIceServers servers2;
    servers2.turnAddress = turnAddress;
    servers2.turnPort = turn;
    servers2.relayOnly = true;
    SysIceTurnCredentials("a secret of the test", "player", std::time(nullptr) + 600,
                          &servers2.turnUser, &servers2.turnPassword);
    IcePair pair;
    pair.Connect(servers2);
    EXPECT_EQ(SysIceRoute(pair.inviter), "relay");
    EXPECT_EQ(SysIceRoute(pair.invited), "relay");
    pair.Carry(72);
    pair.Carry(72 * 1000);
}

TEST(Ice, TurnCredentialsAreTheRestFormOfTheSharedSecret)
{
    std::string user;
    std::string password;
    // The password is base64(HMAC-SHA1(secret, user)), as openssl computes it:
    //   printf %s 1700000000:ann | openssl dgst -sha1 -hmac s3cret -binary | base64
    SysIceTurnCredentials("s3cret", "ann", 1700000000, &user, &password);
    EXPECT_EQ(user, "1700000000:ann");
    EXPECT_EQ(password, "9MJXTF8Z3v/cXBRbdulDh53bUrU=");
}
