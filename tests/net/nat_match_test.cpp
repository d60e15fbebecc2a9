// SPDX-License-Identifier: GPL-3.0-or-later
// Two players at home behind routers that translate addresses, each in a
// network namespace of their own, with the lobby and STUN/TURN servers on a
// public network between the routers (nat_network.sh). Each player's lobby
// client, ICE agent, bridge and game process live in that player's home
// network; this test only drives them, entering a home network for each
// thing it does there. The two find each other in the lobby, one invites and
// the other accepts, they swap their ICE descriptions through the lobby and
// play a whole match over the stream: directly where the routers keep their
// port mappings, through the TURN relay where they do not. Needs root.
#include "driver_process.h"
#include "game/board.h"
#include "net/ice_bridge.h"
#include "net/lobby.h"
#include "platform/sys_ice.h"
#include "platform/sys_xmpp.h"
#include "support/child_process.h"
#include "support/free_port.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <functional>
#include <memory>
#include <ostream>
#include <string>

#include <fcntl.h>
#include <sched.h>
#include <unistd.h>

namespace
{
constexpr const char* ServerAddress = "203.0.113.1";
constexpr uint16_t XmppPort = 5222;
constexpr uint16_t TurnPort = 3478;

// The calling thread in the named network namespace while the object
// lives: the sockets it makes there stay there.
class CInNetwork
{
  public:
    explicit CInNetwork(const std::string& name)
    {
        own = open("/proc/thread-self/ns/net", O_RDONLY | O_CLOEXEC);
        const int other = open(("/run/netns/" + name).c_str(), O_RDONLY | O_CLOEXEC);
        entered = own >= 0 && other >= 0 && setns(other, CLONE_NEWNET) == 0;
        if (other >= 0)
        {
            close(other);
        }
    }
    ~CInNetwork()
    {
        if (entered && setns(own, CLONE_NEWNET) != 0)
        {
            std::abort(); // the test would go on in a home network
        }
        if (own >= 0)
        {
            close(own);
        }
    }
    CInNetwork(const CInNetwork&) = delete;
    CInNetwork& operator=(const CInNetwork&) = delete;

    bool entered = false;

  private:
    int own = -1;
};

// One player at home: the lobby client, the ICE agent, the bridge and the
// game process, all in the home network `network`.
struct Player
{
    std::string network;
    std::string nick;
    CLobby lobby;
    SysIceHandle ice = 0;
    CIceBridge bridge;
    std::unique_ptr<CDriverProcess> game;
    bool sent = false;
    bool set = false;

    // Ends the game and closes the rest in the home network, before the
    // network goes.
    void Close()
    {
        game.reset();
        CInNetwork in(network);
        lobby.Close();
        bridge.Close();
        SysIceClose(ice);
        ice = 0;
    }
    // One pass of this player's world, in its network.
    void Service()
    {
        CInNetwork in(network);
        lobby.Service();
        bridge.Service();
        if (game)
        {
            game->Step();
        }
    }
};

struct RouterCase
{
    const char* routers; // nat_network.sh's kind of router
    bool direct;         // whether ICE is to find a direct route
};

void PrintTo(const RouterCase& routers, std::ostream* out)
{
    *out << routers.routers << " routers";
}

class NatMatch : public ::testing::TestWithParam<RouterCase>
{
  protected:
    void SetUp() override
    {
        if (geteuid() != 0)
        {
            GTEST_SKIP() << "makes network namespaces, which needs root";
        }
        if (std::system("command -v ip nft prosody turnserver > /dev/null") != 0)
        {
            GTEST_SKIP() << "needs iproute2, nftables, prosody and coturn "
                            "(scripts/test-packages.txt)";
        }
        prefix = "vnat" + std::to_string(getpid());
        alice.network = prefix + "-a";
        bob.network = prefix + "-b";
        alice.nick = "Alice";
        bob.nick = "Bob";
        networkUp = true;
        ASSERT_EQ(Network("up", GetParam().routers), 0);
        setenv("LOBBY_ADDRESS", ServerAddress, 1);
        servers = std::make_unique<CChild>(
            std::vector<std::string>{"ip", "netns", "exec", prefix + "-pub", "bash",
                                     VALDORAN_LOBBY_SERVER, "run", dir.Path("run")},
            true);
        unsetenv("LOBBY_ADDRESS");
        ASSERT_EQ(servers->Line(), "ready");
    }
    void TearDown() override
    {
        alice.Close();
        bob.Close();
        servers.reset();
        if (networkUp)
        {
            EXPECT_EQ(Network("down"), 0);
        }
    }
    // nat_network.sh VERB with this test's prefix, then `routers` if any.
    int Network(const std::string& verb, const std::string& routers = "") const
    {
        const std::string command =
            std::string("sh ") + VALDORAN_NAT_NETWORK + " " + verb + " " + prefix + " " + routers;
        return std::system(command.c_str());
    }

    void Pass()
    {
        SysXmppPump(0);
        SysIcePump();
        alice.Service();
        bob.Service();
        usleep(200);
    }
    bool WaitFor(const std::function<bool()>& done, int seconds = 30)
    {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        while (!done())
        {
            if (std::chrono::steady_clock::now() > until)
            {
                return false;
            }
            Pass();
        }
        return true;
    }
    bool Opens(Player& player)
    {
        LobbyLogin login;
        login.domain = "localhost";
        login.server = ServerAddress;
        login.port = XmppPort;
        login.trustFile = dir.Path("run/lobby.crt");
        login.nick = player.nick;
        CInNetwork in(player.network);
        return in.entered && player.lobby.Open(login);
    }
    // The agent as the game opens it, with the servers' STUN and TURN and
    // credentials made from the TURN server's secret.
    bool OpensIce(Player& player, bool controlling)
    {
        std::ifstream file(dir.Path("run/turn-secret"));
        std::string secret;
        std::getline(file, secret);
        SysIceServers ice;
        ice.stunAddress = ServerAddress;
        ice.stunPort = TurnPort;
        ice.turnAddress = ServerAddress;
        ice.turnPort = TurnPort;
        SysIceTurnCredentials(secret, player.nick, std::time(nullptr) + 3600, &ice.turnUser,
                              &ice.turnPassword);
        CInNetwork in(player.network);
        player.ice = SysIceOpen(controlling, ice);
        return player.ice != 0;
    }
    // Sends this player's description once gathered, takes the other's.
    static bool Swapped(Player& player, const std::string& other)
    {
        const std::string mine = SysIceLocalDescription(player.ice);
        player.sent = player.sent || (!mine.empty() && player.lobby.SendIce(other, mine));
        for (const LobbyEvent& event : player.lobby.TakeEvents())
        {
            player.set = player.set || (event.kind == LobbyEventKind::IceDescription &&
                                        SysIceSetRemoteDescription(player.ice, event.text));
        }
        return player.sent && player.set;
    }

    std::string prefix;
    bool networkUp = false;
    CTempDir dir;
    std::unique_ptr<CChild> servers;
    Player alice;
    Player bob;
};
} // namespace

TEST_P(NatMatch, PlayersBehindRoutersMeetInTheLobbyAndPlayAWholeMatchOverIce)
{
    ASSERT_TRUE(Opens(alice));
    ASSERT_TRUE(Opens(bob));
    ASSERT_TRUE(WaitFor(
        [&]
        {
            return alice.lobby.State() == LobbyState::InRoom &&
                   bob.lobby.State() == LobbyState::InRoom &&
                   alice.lobby.Members().count("Bob") == 1 &&
                   bob.lobby.Members().count("Alice") == 1;
        }));

    ASSERT_TRUE(alice.lobby.Invite("Bob", GreenSide));
    auto accepted = std::chrono::steady_clock::now();
    ASSERT_TRUE(WaitFor(
        [&]
        {
            for (const LobbyEvent& event : bob.lobby.TakeEvents())
            {
                if (event.kind == LobbyEventKind::Invited && event.nick == "Alice" &&
                    bob.lobby.Answer("Alice", true))
                {
                    accepted = std::chrono::steady_clock::now();
                    return true;
                }
            }
            return false;
        }));
    ASSERT_TRUE(OpensIce(bob, false));
    ASSERT_TRUE(WaitFor(
        [&]
        {
            for (const LobbyEvent& event : alice.lobby.TakeEvents())
            {
                if (event.kind == LobbyEventKind::Accepted && event.nick == "Bob")
                {
                    return true;
                }
            }
            return false;
        }));
    ASSERT_TRUE(OpensIce(alice, true));
    ASSERT_TRUE(WaitFor(
        [&]
        {
            const bool aliceSwapped = Swapped(alice, "Bob");
            return Swapped(bob, "Alice") && aliceSwapped;
        }));

    // Each game at home: Alice's hosts behind her bridge, Bob's joins his.
    {
        CInNetwork in(alice.network);
        const uint16_t gamePort = FreePort();
        ASSERT_TRUE(alice.bridge.OpenHostEnd(alice.ice, gamePort));
        alice.game = std::make_unique<CDriverProcess>("host", gamePort, "red", "Alice");
    }
    {
        CInNetwork in(bob.network);
        ASSERT_TRUE(bob.bridge.OpenJoinerEnd(bob.ice));
        bob.game = std::make_unique<CDriverProcess>("join", bob.bridge.LocalPort(), "green", "Bob");
    }
    ASSERT_TRUE(WaitFor([&] { return alice.game->Says("playing") && bob.game->Says("playing"); }))
        << alice.game->report << bob.game->report;
    const auto toPlay = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now() - accepted);
    const std::string route = SysIceRoute(alice.ice);
    std::printf("[ routers %s ] route %s | %s, invitation accepted to first move %lld ms\n",
                GetParam().routers, route.c_str(), SysIceRoute(bob.ice).c_str(),
                static_cast<long long>(toPlay.count()));
    RecordProperty("accepted_to_first_move_ms", std::to_string(toPlay.count()));
    if (GetParam().direct)
    {
        EXPECT_TRUE(route == "srflx" || route == "prflx" || route == "host") << route;
        EXPECT_NE(SysIceRoute(bob.ice), "relay");
    }
    else
    {
        EXPECT_EQ(route, "relay");
        EXPECT_EQ(SysIceRoute(bob.ice), "relay");
    }

    ASSERT_TRUE(WaitFor([&] { return alice.game->done && bob.game->done; }, 120))
        << alice.game->report << bob.game->report;
    EXPECT_EQ(alice.game->status, 0);
    EXPECT_EQ(bob.game->status, 0);
    ASSERT_EQ(alice.game->Board().size(), 72u);
    EXPECT_EQ(bob.game->Board(), alice.game->Board());
    EXPECT_TRUE(alice.game->Says("winner 0")) << alice.game->report;
    EXPECT_TRUE(bob.game->Says("winner 0")) << bob.game->report;
    EXPECT_TRUE(alice.game->Says("disagreements 0")) << alice.game->report;
}

INSTANTIATE_TEST_SUITE_P(Routers, NatMatch,
                         ::testing::Values(RouterCase{"keeping", true},
                                           RouterCase{"symmetric", false}),
                         [](const ::testing::TestParamInfo<RouterCase>& info)
                         { return std::string(info.param.routers); });
