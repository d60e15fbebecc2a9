// SPDX-License-Identifier: GPL-3.0-or-later
// A game agreed in the lobby, end to end on real servers and sockets: this
// instance invites from the console, the other player (a lobby client, an
// ICE agent and a peer that speaks the wire format, as the fixture's peer
// does) accepts, the two swap their ICE descriptions through the lobby, and
// this instance's own connection code hosts the match over the stream. The
// match goes on when the lobby server goes away.
#include "connection_fixture.h"

#include "app/console_commands.h"
#include "app/lobby_client.h"
#include "net/ice_bridge.h"
#include "net/lobby.h"
#include "platform/sys_ice.h"
#include "platform/sys_xmpp.h"
#include "support/child_process.h"
#include "support/temp_dir.h"

#include <cstdlib>
#include <functional>
#include <memory>

namespace
{
using namespace connection_fixture;

class LobbyMatch : public ConnectionFixture
{
  protected:
    void SetUp() override
    {
        ConnectionFixture::SetUp();
        if (std::system("command -v prosody turnserver > /dev/null") != 0)
        {
            GTEST_SKIP() << "needs prosody and coturn (scripts/test-packages.txt)";
        }
        xmppPort = FreePort();
        uint16_t turn = FreePort();
        while (turn == xmppPort || turn == port)
        {
            turn = FreePort();
        }
        setenv("XMPP_PORT", std::to_string(xmppPort).c_str(), 1);
        setenv("TURN_PORT", std::to_string(turn).c_str(), 1);
        servers = std::make_unique<CChild>(
            std::vector<std::string>{"bash", VALDORAN_LOBBY_SERVER, "run", dir.Path("run")}, true);
        unsetenv("XMPP_PORT");
        unsetenv("TURN_PORT");
        ASSERT_EQ(servers->Line(), "ready");
    }
    void TearDown() override
    {
        ResetLobby();
        bridge.Close();
        SysIceClose(ice);
        bo.Close();
        servers.reset();
        ConnectionFixture::TearDown();
    }

    // One pass of both players' worlds: this instance's frame with its
    // lobby, and the other player's lobby, agent and bridge.
    void Pass()
    {
        Frame();
        ServiceLobby();
        SysXmppPump(0);
        SysIcePump();
        bo.Service();
        bridge.Service();
    }
    bool WaitFor(const std::function<bool()>& done)
    {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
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
    // The next 72-byte message from this instance through the stream.
    std::vector<uint8_t> ReceiveThroughStream()
    {
        CMessageReader reader;
        WaitFor(
            [&]
            {
                const SysIoResult r = SysReceive(peer, reader.Space(), reader.SpaceLeft());
                if (r.status == SysIoStatus::Done)
                {
                    reader.Commit(r.bytes);
                }
                return reader.HasMessage();
            });
        return reader.HasMessage() ? connection_fixture::Bytes(reader.Take())
                                   : std::vector<uint8_t>{};
    }

    CTempDir dir;
    uint16_t xmppPort = 0;
    std::unique_ptr<CChild> servers;
    CLobby bo;
    SysIceHandle ice = 0;
    CIceBridge bridge;
};
} // namespace

TEST_F(LobbyMatch, AnInvitationAcceptedInTheLobbyStartsAMatchOverIceThatOutlivesTheLobby)
{
    settings.network.lobbyDomain = "localhost";
    settings.network.lobbyServer = "127.0.0.1";
    settings.network.lobbyPort = xmppPort;
    settings.network.lobbyTrustFile = dir.Path("run/lobby.crt");
    settings.players.redIsLocal = true;
    settings.players.greenIsLocal = false;
    settings.players.playerNames[0] = "Alice";
    settings.network.port = port;
    LobbyLogin login;
    login.domain = "localhost";
    login.server = "127.0.0.1";
    login.port = xmppPort;
    login.trustFile = dir.Path("run/lobby.crt");
    login.nick = "Bob";
    ASSERT_TRUE(bo.Open(login));
    ExecuteCommand("lobby join");
    ASSERT_TRUE(WaitFor(
        [&]
        {
            return RunLobby().State() == LobbyState::InRoom && bo.Members().count("Alice") == 1 &&
                   RunLobby().Members().count("Bob") == 1;
        }));

    // Alice invites; Bob accepts and opens his agent.
    ExecuteCommand("lobby invite Bob");
    ASSERT_TRUE(WaitFor(
        [&]
        {
            for (const LobbyEvent& event : bo.TakeEvents())
            {
                if (event.kind == LobbyEventKind::Invited && event.colour == GreenSide)
                {
                    return bo.Answer("Alice", true);
                }
            }
            return false;
        }));
    ice = SysIceOpen(false, {});
    bool sent = false;
    bool set = false;
    ASSERT_TRUE(WaitFor(
        [&]
        {
            const std::string mine = SysIceLocalDescription(ice);
            sent = sent || (!mine.empty() && bo.SendIce("Alice", mine));
            for (const LobbyEvent& event : bo.TakeEvents())
            {
                set = set || (event.kind == LobbyEventKind::IceDescription &&
                              SysIceSetRemoteDescription(ice, event.text));
            }
            return sent && set;
        }));
    // Bob's game joins his end of the bridge.
    ASSERT_TRUE(bridge.OpenJoinerEnd(ice));
    peer = SysTcpSocket();
    SysConnectStatus status = SysConnectStatus::Pending;
    ASSERT_TRUE(WaitFor(
        [&]
        {
            status = SysConnectStep(peer, {Loopback, bridge.LocalPort()}, 0);
            return status == SysConnectStatus::Connected;
        }));

    // Alice's own connection code hosts over the stream, unchanged.
    ASSERT_TRUE(WaitFor([] { return netLink->state == Connected; }));
    EXPECT_TRUE(settings.network.hostGame);
    const std::vector<uint8_t> name = ReceiveThroughStream();
    EXPECT_EQ(Spoken(name),
              connection_fixture::Bytes(BuildTextMessage(PlayerNameMessage, "Alice")));
    SendBytes(connection_fixture::Bytes(MarkedName("Bob", GreenSide)));
    ASSERT_TRUE(WaitFor([] { return screen->mode == Playing; }));
    EXPECT_TRUE(LogHas(messageLog, "[lobby] Connected to Bob directly"));

    // The lobby server goes away: the lobby says so, the match goes on and
    // a step still reaches the other side.
    servers.reset();
    ASSERT_TRUE(WaitFor([] { return RunLobby().State() == LobbyState::Failed; }));
    EXPECT_EQ(netLink->state, Connected);
    EXPECT_EQ(screen->mode, Playing);
    ASSERT_EQ(PersonSelects(KeyIndex), StepAllowed);
    ASSERT_EQ(PersonSteps(NextRow), StepAllowed);
    EXPECT_EQ(Spoken(ReceiveThroughStream()),
              connection_fixture::Bytes(BuildPieceStepMessage(RedKeyName, NextRow)));
}
