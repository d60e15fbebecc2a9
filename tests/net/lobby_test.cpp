// SPDX-License-Identifier: GPL-3.0-or-later
// The lobby against a real Prosody on loopback, started for each test by
// scripts/lobby-server.sh with a certificate of its own: players log in
// (anonymously or with an account) over TLS with the certificate checked,
// meet in the room, see a hosted game, chat, invite and answer, and what a
// forged or oversized stanza says is refused.
#include "app/console_commands.h"
#include "app/lobby_client.h"
#include "common/settings.h"
#include "net/link_state.h"
#include "net/lobby.h"
#include "platform/sys_ice.h"
#include "platform/sys_xmpp.h"
#include "support/child_process.h"
#include "support/free_port.h"
#include "support/log_scope.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <string>
#include <thread>

namespace
{
// Drives two lobby clients, ann and bo, and the console's own lobby from one loop against servers
// that each test starts and stops. A call such as Host, Say, Invite or Answer is made on one side,
// and WaitFor then pumps the network and services the lobbies until the effect shows on the other
// side. Players must be in the room and see each other before they can invite, and must be paired
// by an accepted invitation before they can swap ICE descriptions. Refused() counts what a lobby
// threw out, so honest exchanges end with it at zero. This limit turns a step that never happens
// into a failure instead of a hang.
constexpr auto LongWait = std::chrono::seconds(30);

class Lobby : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        if (std::system("command -v prosody turnserver > /dev/null") != 0)
        {
            GTEST_SKIP() << "needs prosody and coturn (scripts/test-packages.txt)";
        }
        port = FreePort();
        uint16_t turn = FreePort();
        // The two servers need different ports, and nothing here keeps the first number from being
        // handed out again.
        while (turn == port)
        {
            turn = FreePort();
        }
        // The script reads its ports from the environment it inherits, so they are set before the
        // child is made and removed afterwards, which keeps them from programs started later.
        setenv("XMPP_PORT", std::to_string(port).c_str(), 1);
        setenv("TURN_PORT", std::to_string(turn).c_str(), 1);
        servers = std::make_unique<CChild>(
            std::vector<std::string>{"bash", VALDORAN_LOBBY_SERVER, "run", dir.Path("run")}, true);
        unsetenv("XMPP_PORT");
        unsetenv("TURN_PORT");
        // Holds the test back until the script reports its servers up; a login tried sooner could
        // find nobody listening.
        ASSERT_EQ(servers->Line(), "ready");
    }
    // Runs after a skipped or failed SetUp as well, when servers may still be null; reset does
    // nothing then. The players close while their server is still there.
    void TearDown() override
    {
        ann.Close();
        bo.Close();
        servers.reset();
    }

    // Gives no account, so the login is anonymous, and trusts the certificate in this test's own
    // run folder. A test that needs an account, or no trust, changes the copy it gets.
    LobbyLogin Login(const std::string& nick) const
    {
        LobbyLogin login;
        login.domain = "localhost";
        login.server = "127.0.0.1";
        login.port = port;
        login.trustFile = dir.Path("run/lobby.crt");
        login.nick = nick;
        return login;
    }

    // Runs the network and both lobbies until `done` holds or LongWait has
    // passed; true when it held.
    bool WaitFor(const std::function<bool()>& done)
    {
        const auto until = std::chrono::steady_clock::now() + LongWait;
        for (;;)
        {
            SysXmppPump(1);
            ann.Service();
            bo.Service();
            ServiceLobby();
            // Asked after each pass and before the clock is looked at, so at least one pass is
            // made and a condition met in the last one still counts. It is called many times, so a
            // condition that takes events must keep what it took.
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

    bool BothInRoom()
    {
        // Being in the room is not enough: each must also list the other, because Members().at()
        // throws for a nick not yet seen and Invite refuses one that is not there.
        return WaitFor(
            [this]
            {
                return ann.State() == LobbyState::InRoom && bo.State() == LobbyState::InRoom &&
                       ann.Members().count("Bo") == 1 && bo.Members().count("Ann") == 1;
            });
    }

    CTempDir dir;
    uint16_t port = 0;
    std::unique_ptr<CChild> servers;
    CLobby ann;
    CLobby bo;
};

// Puts a stanza together without checking anything, so a test can send what it likes. Children
// come before the text, so an element with text alone passes {} for them.
SysXmlElement Element(const std::string& name, std::map<std::string, std::string> attributes,
                      std::initializer_list<SysXmlElement> children = {},
                      const std::string& text = "")
{
    SysXmlElement element;
    element.name = name;
    element.attributes = std::move(attributes);
    element.children = children;
    element.text = text;
    return element;
}
} // namespace

TEST_F(Lobby, TwoPlayersMeetSeeAHostedGameChatAndAnswerInvitations)
{
    ASSERT_TRUE(ann.Open(Login("Ann")));
    ASSERT_TRUE(bo.Open(Login("Bo")));
    ASSERT_TRUE(BothInRoom()) << ann.Error() << " / " << bo.Error();
    // Hosting starts out false, so the wait below can end only through Ann's announcement.
    EXPECT_FALSE(bo.Members().at("Ann").hosting);

    ann.Host(true, 1, "1.2.0+3.g0a");
    ASSERT_TRUE(WaitFor([this] { return bo.Members().at("Ann").hosting; }));
    EXPECT_EQ(bo.Members().at("Ann").colour, 1);
    EXPECT_EQ(bo.Members().at("Ann").version, "1.2.0+3.g0a");

    // Markup, a written-out entity and two-byte letters must arrive byte for byte: a missing
    // escape or a second unescaping would change the line.
    const std::string line = "Hello <b>&amp; \xc3\xa9t\xc3\xa9";
    ASSERT_TRUE(ann.Say(line));
    ASSERT_TRUE(WaitFor([this] { return !bo.Chat().empty(); }));
    EXPECT_EQ(bo.Chat().back().nick, "Ann");
    EXPECT_EQ(bo.Chat().back().text, line);
    // Both are stopped on Ann's own side, so they add nothing to Bo's refused count, which is
    // checked at the end.
    EXPECT_FALSE(ann.Say(std::string(LobbyChatMaxBytes + 1, 'x')));
    EXPECT_FALSE(ann.Say("two\nlines"));

    // Bo invites Ann twice: accepted, then declined.
    EXPECT_FALSE(bo.Invite("Nobody", 0));
    // The second round also shows that an answered invitation leaves room for a new one from the
    // same player.
    for (const bool accept : {true, false})
    {
        ASSERT_TRUE(bo.Invite("Ann", 0));
        std::vector<LobbyEvent> got;
        ASSERT_TRUE(WaitFor(
            [&]
            {
                // TakeEvents hands each event over once, so the events are gathered in got across
                // passes. If old ones came again, the second round would find Accepted first
                // instead of Declined.
                for (const LobbyEvent& event : ann.TakeEvents())
                {
                    got.push_back(event);
                }
                return !got.empty();
            }));
        EXPECT_EQ(got[0].kind, LobbyEventKind::Invited);
        EXPECT_EQ(got[0].nick, "Bo");
        EXPECT_EQ(got[0].colour, 0);
        ASSERT_TRUE(ann.Answer("Bo", accept));
        EXPECT_FALSE(ann.Answer("Bo", accept)); // answered once only
        got.clear();
        ASSERT_TRUE(WaitFor(
            [&]
            {
                for (const LobbyEvent& event : bo.TakeEvents())
                {
                    got.push_back(event);
                }
                return !got.empty();
            }));
        EXPECT_EQ(got[0].kind, accept ? LobbyEventKind::Accepted : LobbyEventKind::Declined);
        EXPECT_EQ(got[0].nick, "Ann");
    }

    // Ann leaves: Bo sees her go.
    ann.Close();
    EXPECT_TRUE(WaitFor([this] { return bo.Members().count("Ann") == 0; }));
    // A check grown too strict would show up here, as nothing in this exchange was forged.
    EXPECT_EQ(ann.Refused() + bo.Refused(), 0u);
}

TEST_F(Lobby, ForgedMalformedAndOversizedStanzasAreRefused)
{
    ASSERT_TRUE(ann.Open(Login("Ann")));
    // Eve speaks raw XMPP in the room.
    SysXmppLogin login;
    // The jid has no user part, so Eve logs in without an account.
    login.jid = "guest.localhost";
    login.server = "127.0.0.1";
    login.port = port;
    login.trustFile = dir.Path("run/lobby.crt");
    const SysXmppHandle eve = SysXmppOpen(login);
    const std::string room = "lobby@lobby.localhost";
    ASSERT_TRUE(WaitFor(
        [&] {
            return ann.State() == LobbyState::InRoom &&
                   SysXmppCurrentState(eve) == SysXmppState::Online;
        }));
    // A room is joined by sending presence to its address with the wanted nick after the slash.
    // Ann must list Eve before the forging starts, as the stanzas below come from Eve as a member
    // of the room.
    SysXmppSend(eve, Element("presence", {{"to", room + "/Eve"}},
                             {Element("x", {{"xmlns", "http://jabber.org/protocol/muc"}})}));
    ASSERT_TRUE(WaitFor([&] { return ann.Members().count("Eve") == 1; }));

    // The first helper writes to the room, which passes the message on to everyone in it; the
    // second writes to Ann's nick there and reaches her alone.
    const auto groupchat = [&](const std::string& text)
    {
        SysXmppSend(eve, Element("message", {{"to", room}, {"type", "groupchat"}},
                                 {Element("body", {}, {}, text)}));
    };
    const auto privately = [&](const SysXmlElement& child) {
        SysXmppSend(eve, Element("message", {{"to", room + "/Ann"}, {"type", "chat"}}, {child}));
    };
    groupchat(std::string(LobbyChatMaxBytes + 1, 'x'));
    groupchat("two\nlines"); // the chat is one line; XML cannot carry other control bytes
    // Ann has invited nobody, so there is no invitation for this to answer.
    privately(Element("answer", {{"xmlns", LobbyNamespace}, {"id", "1"}, {"accept", "yes"}}));
    // This invitation fails on its colour; the next has a good colour and fails on its id, x1.
    privately(Element("invite", {{"xmlns", LobbyNamespace}, {"id", "1"}, {"colour", "blue"}}));
    privately(Element("invite", {{"xmlns", LobbyNamespace}, {"id", "x1"}, {"colour", "red"}}));
    privately(Element("surprise", {{"xmlns", "urn:other"}}));
    // No accepted invitation pairs Eve with Ann, so her description is refused.
    privately(Element("ice", {{"xmlns", LobbyNamespace}}, {}, "v=0\r\n"));
    SysXmlElement deep = Element("body", {}, {}, "deep");
    // The loop wraps the body SysXmlMaxDepth + 2 times, which makes SysXmlMaxDepth + 3 levels even
    // before the message around them is counted.
    for (int i = 0; i < SysXmlMaxDepth + 2; ++i)
    {
        deep = Element("d", {}, {deep});
    }
    privately(deep);
    // Eve is in the room already, so this only updates her presence. The bad colour must void the
    // whole game element: she stays a member but is not shown as hosting.
    SysXmppSend(eve, Element("presence", {{"to", room + "/Eve"}},
                             {Element("game", {{"xmlns", LobbyNamespace},
                                               {"hosting", "yes"},
                                               {"colour", "blue"},
                                               {"version", "1"}})}));
    // Two chat lines, six private messages and one presence: 2 + 6 + 1 = 9. A forged stanza added
    // above must be counted here too, or the wait below runs out.
    constexpr size_t Forged = 9;
    // An honest line sent last marks the end. Stanzas arrive in the order they were sent, so once
    // it is in the chat the forged ones before it have been dealt with.
    groupchat("the end");

    ASSERT_TRUE(WaitFor([&] { return !ann.Chat().empty() && ann.Refused() == Forged; }))
        << ann.Refused() << " refused, chat lines " << ann.Chat().size();
    ASSERT_EQ(ann.Chat().size(), 1u);
    EXPECT_EQ(ann.Chat().back().text, "the end");
    EXPECT_FALSE(ann.Members().at("Eve").hosting);
    EXPECT_TRUE(ann.TakeEvents().empty());
    SysXmppClose(eve);
}

TEST_F(Lobby, TheServersCertificateIsCheckedAndAnAccountNeedsItsPassword)
{
    // Without the private server's certificate to trust, no login.
    LobbyLogin untrusted = Login("Ann");
    untrusted.trustFile.clear();
    // Open only starts the login, so it succeeds even here; the refusal comes later, as the state
    // Failed.
    ASSERT_TRUE(ann.Open(untrusted));
    ASSERT_TRUE(WaitFor([this] { return ann.State() == LobbyState::Failed; }));

    const std::string config = dir.Path("run/prosody.cfg.lua");
    // The single quotes keep the shell from splitting the password at its spaces. The command is
    // given the running server's own configuration, so the account exists for the logins below.
    ASSERT_EQ(std::system(("prosodyctl --config '" + config +
                           "' register ann localhost 'pass word 7' > /dev/null 2>&1")
                              .c_str()),
              0);
    for (const auto& [password, logsIn] :
         {std::pair<const char*, bool>{"wrong", false}, {"pass word 7", true}})
    {
        LobbyLogin account = Login("Ann");
        account.account = "ann";
        account.password = password;
        // The same client is opened again straight after a failed login. Open has to leave the old
        // Failed state behind, or the wait below would end before this login was tried.
        ASSERT_TRUE(ann.Open(account));
        ASSERT_TRUE(WaitFor(
            [this]
            { return ann.State() == LobbyState::InRoom || ann.State() == LobbyState::Failed; }));
        EXPECT_EQ(ann.State() == LobbyState::InRoom, logsIn) << password << ": " << ann.Error();
    }
    ann.Close();

    // The server keeps a salted hash, and nothing logged the password.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir.Path("run")))
    {
        if (entry.is_regular_file())
        {
            std::ifstream file(entry.path());
            // Stream buffer iterators keep white space. Formatted reading would drop it, and a
            // password with two spaces in it would never be found.
            const std::string text((std::istreambuf_iterator<char>(file)),
                                   std::istreambuf_iterator<char>());
            EXPECT_EQ(text.find("pass word 7"), std::string::npos) << entry.path();
        }
    }
}

namespace
{
// Compares whole lines, so the expected text needs its "[lobby]" mark and a line with anything
// added does not match.
bool Logged(const LogScope& scope, const std::string& line)
{
    const std::vector<std::string> lines = scope.Lines();
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}
} // namespace

TEST_F(Lobby, TheConsoleJoinsChatsInvitesAndAnnouncesAHostedGameWithoutItsAddress)
{
    // Made before the first command, so that the check at the end goes over the echo of every
    // command in this test.
    const LogScope scope;
    ExecuteCommand("lobby join");
    EXPECT_TRUE(
        Logged(scope, "[lobby] No lobby is set: lobby_domain in the settings file names one"));

    settings.network.lobbyDomain = "localhost";
    settings.network.lobbyServer = "127.0.0.1";
    settings.network.lobbyPort = port;
    settings.network.lobbyTrustFile = dir.Path("run/lobby.crt");
    // The nick comes from the local player's name: red is local, so it is entry 0, Cy.
    settings.players.redIsLocal = true;
    settings.players.playerNames[0] = "Cy";
    ASSERT_TRUE(bo.Open(Login("Bo")));
    // The capitals show that the command word is matched in any case.
    ExecuteCommand("LOBBY join");
    ASSERT_TRUE(WaitFor(
        [&]
        { return Logged(scope, "[lobby] In the lobby as Cy") && bo.Members().count("Cy") == 1; }));
    ASSERT_TRUE(WaitFor([&] { return Logged(scope, "[lobby] Bo is here"); }));

    // Chat keeps its letters; what others say is shown escaped.
    ExecuteCommand("lobby say Hello Bo");
    ASSERT_TRUE(WaitFor([&] { return !bo.Chat().empty(); }));
    EXPECT_EQ(bo.Chat().back().text, "Hello Bo");
    bo.Say("Hi \xe2\x98\x83");
    ASSERT_TRUE(WaitFor([&] { return Logged(scope, "[lobby] Bo: Hi \\xE2\\x98\\x83"); }));

    // A game hosted here is announced by colour and version only.
    settings.network.networkGame = true;
    settings.network.hostGame = true;
    // No command announces the game: ServiceLobby, called in each pass of WaitFor, sees a host
    // waiting for its joiner. Going back to Idle withdraws the game in the same way.
    netLink->state = Connecting;
    ASSERT_TRUE(WaitFor([&] { return bo.Members().at("Cy").hosting; }));
    EXPECT_EQ(bo.Members().at("Cy").colour, 0);
    netLink->state = Idle;
    ASSERT_TRUE(WaitFor([&] { return !bo.Members().at("Cy").hosting; }));

    ExecuteCommand("lobby invite Bo");
    std::vector<LobbyEvent> got;
    ASSERT_TRUE(WaitFor(
        [&]
        {
            for (const LobbyEvent& event : bo.TakeEvents())
            {
                got.push_back(event);
            }
            return !got.empty();
        }));
    EXPECT_EQ(got[0].nick, "Cy");
    EXPECT_EQ(got[0].colour, 1); // the invited plays the other colour
    ASSERT_TRUE(bo.Answer("Cy", false));
    ASSERT_TRUE(WaitFor([&] { return Logged(scope, "[lobby] Bo declined your invitation"); }));

    // A password typed after "join" is never shown.
    ExecuteCommand("lobby leave");
    // All that follows "join" is the password, spaces included, so three words are echoed as a
    // single mask.
    ExecuteCommand("lobby join pass word 7");
    EXPECT_TRUE(Logged(scope, ":> lobby join ****"));
    for (const std::string& line : scope.Lines())
    {
        EXPECT_EQ(line.find("pass word"), std::string::npos) << line;
    }
    // The console's lobby does not belong to the fixture, whose TearDown closes only ann and bo.
    ResetLobby();
}

// Two players paired by an accepted invitation swap their ICE descriptions
// through the lobby and connect; a description from anyone else, or before
// the pairing, is refused, and none is sent to a player not paired.
TEST_F(Lobby, PairedPlayersSwapIceDescriptionsThroughTheLobbyAndConnect)
{
    ASSERT_TRUE(ann.Open(Login("Ann")));
    ASSERT_TRUE(bo.Open(Login("Bo")));
    ASSERT_TRUE(BothInRoom());
    EXPECT_FALSE(ann.SendIce("Bo", "v=0\r\n"));

    ASSERT_TRUE(ann.Invite("Bo", 1));
    ASSERT_TRUE(WaitFor(
        [this]
        {
            for (const LobbyEvent& event : bo.TakeEvents())
            {
                if (event.kind == LobbyEventKind::Invited)
                {
                    // The condition acts as well as tests: it answers as soon as the invitation is
                    // seen, and the wait ends if the answer could be sent.
                    return bo.Answer("Ann", true);
                }
            }
            return false;
        }));
    // Ann has to learn of Bo's acceptance before her lobby will send him a description.
    ASSERT_TRUE(WaitFor(
        [this]
        {
            for (const LobbyEvent& event : ann.TakeEvents())
            {
                if (event.kind == LobbyEventKind::Accepted)
                {
                    return true;
                }
            }
            return false;
        }));

    const SysIceHandle annIce = SysIceOpen(true, {});
    const SysIceHandle boIce = SysIceOpen(false, {});
    ASSERT_TRUE(WaitFor(
        [&]
        {
            // WaitFor does not serve the ICE agents, so every condition from here on pumps them
            // itself.
            SysIcePump();
            return !SysIceLocalDescription(annIce).empty() &&
                   !SysIceLocalDescription(boIce).empty();
        }));
    // The two are paired by now, so only the size, one byte over the cap, can be the reason for
    // this refusal.
    EXPECT_FALSE(ann.SendIce("Bo", std::string(LobbyIceMaxBytes + 1, 'a')));
    ASSERT_TRUE(ann.SendIce("Bo", SysIceLocalDescription(annIce)));
    ASSERT_TRUE(bo.SendIce("Ann", SysIceLocalDescription(boIce)));
    bool annSet = false;
    bool boSet = false;
    ASSERT_TRUE(WaitFor(
        [&]
        {
            SysIcePump();
            for (const LobbyEvent& event : ann.TakeEvents())
            {
                // Once annSet is true the rest is skipped, so a later event cannot set the
                // description a second time. The nick is checked so that only Bo's description is
                // used.
                annSet =
                    annSet || (event.kind == LobbyEventKind::IceDescription && event.nick == "Bo" &&
                               SysIceSetRemoteDescription(annIce, event.text));
            }
            for (const LobbyEvent& event : bo.TakeEvents())
            {
                boSet =
                    boSet || (event.kind == LobbyEventKind::IceDescription && event.nick == "Ann" &&
                              SysIceSetRemoteDescription(boIce, event.text));
            }
            // Both descriptions being set is not the end: the agents still have to find a working
            // path, and each side must report it.
            return annSet && boSet && SysIceCurrentState(annIce) == SysIceState::Connected &&
                   SysIceCurrentState(boIce) == SysIceState::Connected;
        }));
    // The three given bytes are followed by 69 zeros.
    const uint8_t step[72] = {1, 2, 3};
    ASSERT_TRUE(SysIceSend(annIce, step, sizeof step));
    std::vector<uint8_t> got;
    ASSERT_TRUE(WaitFor(
        [&]
        {
            SysIcePump();
            const std::vector<uint8_t> more = SysIceReceive(boIce);
            // The bytes may come in several pieces, so they are joined until 72 are there; the
            // comparison below also fails if there are more.
            got.insert(got.end(), more.begin(), more.end());
            return got.size() >= sizeof step;
        }));
    EXPECT_EQ(got, std::vector<uint8_t>(step, step + sizeof step));
    SysIceClose(annIce);
    SysIceClose(boIce);
    // The early and the oversized description were stopped on Ann's side, so Bo had nothing to
    // refuse.
    EXPECT_EQ(ann.Refused() + bo.Refused(), 0u);
}
