// SPDX-License-Identifier: GPL-3.0-or-later
// What two instances that both send the session marker add to the plain
// protocol, against a test peer on real loopback sockets: the handshake and
// the colours it settles, the checks and the heal, keep-alives and the
// silence timeout, the wait for a lost peer, joining that gives up, IPv6.
#include "connection_fixture.h"

#include "game/match.h"
#include "input/key_dispatch.h"
#include "net/connection.h"
#include "net/position.h"
#include "platform/keys.h"
#include "ui/feedback.h"
#include "ui/hud.h"
#include "ui/hud_lines.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

namespace
{
using namespace connection_fixture;

constexpr uint32_t StrangerInstance = 0x5678;
constexpr int TenSeconds = 10;
constexpr int TimeoutSlackSeconds = 4;

class Session : public ConnectionFixture
{
  protected:
    // This instance hosts as red; the peer joins with the marker as green.
    void StartMarkedMatch(uint32_t instance = PeerInstance)
    {
        HostAndJoin();
        Send(MarkedName("Bob", GreenSide, instance));
        FramesWhile([] { return screen.mode != Playing; });
        ASSERT_EQ(screen.mode, Playing);
    }

    // The peer's green key steps forward (Up in green's own view) with the
    // check it sends; `checksum` is what the peer claims the position is.
    void SendGreenKeyStep(uint32_t sequence, uint32_t checksum)
    {
        MessageBuffer step = BuildPieceStepMessage(GreenKeyName, NextRow);
        StampMoveCheck(step, sequence, checksum);
        Send(step);
    }

    // Red's key steps here and the peer reads the step.
    void RedKeyStepsHere()
    {
        ASSERT_EQ(PersonSelects(KeyIndex), StepAllowed);
        ASSERT_EQ(PersonSteps(NextRow), StepAllowed);
        const MessageBuffer sent = ReceiveSpoken();
        EXPECT_EQ(ReadWord(sent, 0), PieceStepMessage);
        const CMoveCheck check = ReadMoveCheck(sent);
        EXPECT_TRUE(check.marked);
        EXPECT_EQ(check.sequence, 1u);
        Settle();
        EXPECT_EQ(check.checksum, PositionChecksum(Match()));
    }

    // The peer closes its end; this instance starts waiting for it.
    void PeerGoesAway()
    {
        SysCloseSocket(peer);
        peer = SysNoSocket;
        FramesWhile([] { return netLink.state == Connected; });
        Frame(); // the countdown's first line
    }

    // A socket of the IPv6 family connected to this instance on ::1.
    SysSocket ConnectToHostOverIPv6()
    {
        SysInetAddress loopback6;
        loopback6.ipv6 = true;
        loopback6.address6[15] = 1;
        loopback6.port = port;
        const SysSocket s = SysTcpSocket(true);
        SysConnectStatus status = SysConnectStatus::Pending;
        for (int i = 0; i < MaxFrames && status != SysConnectStatus::Connected; ++i)
        {
            status = SysConnectStep(s, loopback6, 1000);
            Frame();
        }
        EXPECT_EQ(status, SysConnectStatus::Connected);
        return s;
    }
};
} // namespace

TEST_F(Session, TheHandshakeRidesInTheNameMessagesUnusedWords)
{
    HostAndJoin(); // checks too that the words a plain peer reads are unchanged
    const MessageBuffer name = ToBuffer(joinedName);
    const CHandshake sent = ReadHandshake(name);
    EXPECT_TRUE(sent.marked);
    EXPECT_NE(sent.instance, 0u);
    EXPECT_EQ(sent.version, SessionVersion);
    EXPECT_EQ(sent.colour, RedSide);
    EXPECT_EQ(sent.capabilities, OwnCapabilities);

    // The peer's handshake is heard; one without the marker is not.
    Send(MarkedName("Bob", GreenSide));
    FramesWhile([] { return screen.mode != Playing; });
    EXPECT_TRUE(PeerCan(CapabilityReconnect));
    EXPECT_EQ(PeerHandshake().instance, PeerInstance);
}

TEST_F(Session, AHandshakeIsReadOnlyWhenWhole)
{
    const MessageBuffer sound = MarkedName("Bob", GreenSide);
    struct Case
    {
        const char* what;
        int word;
        uint32_t value;
    };
    const Case cases[] = {
        {"marker changed", SessionMarkerWord, SessionMarker + 1},
        {"a colour that is no side", 16, 2},
        {"a text that reaches into the handshake", 1, 45},
    };
    EXPECT_TRUE(ReadHandshake(sound).marked);
    for (const Case& c : cases)
    {
        MessageBuffer broken = sound;
        WriteWord(broken, c.word, c.value);
        EXPECT_FALSE(ReadHandshake(broken).marked) << c.what;
    }
}

TEST_F(Session, AJoinerOnTheHostsColourTakesTheOtherBeforeItsGameStarts)
{
    struct Case
    {
        int joinerColour;
        int hostColour;
        int played;   // the side the joiner plays in the end
        bool settled; // whether it had to change
    };
    const Case cases[] = {
        {RedSide, RedSide, GreenSide, true},
        {GreenSide, GreenSide, RedSide, true},
        {RedSide, GreenSide, RedSide, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.joinerColour) + " joins " + std::to_string(c.hostColour));
        messageLog->RemoveAll();
        listener = SysListenAnyFamily(port);
        SetNetworkSettings(false, c.joinerColour, "Bob", port);
        netLink.state = Starting;
        AcceptPeer();
        ASSERT_NE(peer, SysNoSocket);
        Send(MarkedName("Brunhilde", c.hostColour));
        FramesWhile([] { return screen.mode != Playing; });
        ASSERT_EQ(screen.mode, Playing);
        EXPECT_EQ(settings.redIsLocal, c.played == RedSide);
        EXPECT_EQ(settings.greenIsLocal, c.played == GreenSide);
        EXPECT_EQ(settings.GetPlayerName(c.played), "Bob");
        EXPECT_EQ(settings.GetPlayerName(1 - c.played), "Brunhilde");
        EXPECT_EQ(settings.firstPlayer, c.hostColour); // the host's colour moves first
        EXPECT_EQ(Match().SideToMove(), c.hostColour);
        const std::string said = std::string("Brunhilde hosts as ") +
                                 (c.hostColour == RedSide ? "red" : "green") + ": you play " +
                                 (c.played == RedSide ? "red" : "green");
        EXPECT_EQ(LogHas(messageLog, said), c.settled);
        EXPECT_EQ(netStatus.notice == said, c.settled);

        // Closing the match gives the player's own choice back.
        CloseGame();
        screen.mode = MainMenu;
        EXPECT_EQ(settings.redIsLocal, c.joinerColour == RedSide);
        EXPECT_EQ(settings.GetPlayerName(c.joinerColour), "Bob");
        EXPECT_TRUE(settings.networkGame);
        SysCloseSocket(peer);
        SysCloseSocket(listener);
        peer = SysNoSocket;
        listener = SysNoSocket;
        port = FreePort();
    }
}

TEST_F(Session, APlainPeerOnOurColourIsLoggedOnceAndStillPlaysMirrored)
{
    StartMatch(); // the peer sends no marker
    EXPECT_FALSE(PeerHandshake().marked);
    ASSERT_EQ(PersonSelects(KeyIndex), StepAllowed);
    ASSERT_EQ(PersonSteps(NextRow), StepAllowed);
    Settle();
    // The peer thinks of itself as red: its die 16 is our green die 264.
    Send(BuildPieceStepMessage(RedPickBase, NextRow));
    Send(BuildPieceStepMessage(RedPickBase, NextRow));
    Settle();
    const std::string clash =
        "The other player also plays red: its moves are shown from the other end of the board";
    EXPECT_EQ(LogCount(clash), 1);
    EXPECT_EQ(Match().SideToMove(), GreenSide);
    EXPECT_EQ(Match().Move().stepCount, 2);
    EXPECT_EQ(Match().NameAt(71 - 18), GreenPickBase + 8);
}

TEST_F(Session, ACorruptedStepIsFoundAndTheHostSendsItsPosition)
{
    StartMarkedMatch();
    RedKeyStepsHere();
    // The peer's step arrives with a checksum of some other position.
    SendGreenKeyStep(1, 0xBAD);
    const MessageBuffer heal = ReceiveSpoken();
    CPositionMessage read;
    ASSERT_TRUE(ReadPositionMessage(heal, &read));
    EXPECT_EQ(read.kind, AuthoritativePosition);
    EXPECT_TRUE(SamePosition(read.match, Match()));
    EXPECT_EQ(Match().NameAt(58), GreenKeyName); // the host's board keeps the step
    bool logged = false;
    for (const std::string& line : *messageLog)
    {
        logged =
            logged || line.rfind("Boards disagree after move 1 (checksums differ): here", 0) == 0;
    }
    EXPECT_TRUE(logged);

    // A step with the right check raises nothing.
    const int positions = LogCount("Sent the host's position: " + DescribePosition(read.match));
    ASSERT_EQ(PersonSelects(KeyIndex), StepAllowed);
    ASSERT_EQ(PersonSteps(NextRow), StepAllowed);
    EXPECT_EQ(ReadWord(ReceiveSpoken(), 0), PieceStepMessage);
    Settle();
    EXPECT_EQ(LogCount("Sent the host's position: " + DescribePosition(read.match)), positions);
}

TEST_F(Session, AJoinerThatDisagreesReportsAndTakesTheHostsPosition)
{
    JoinPeerAt("127.0.0.1");
    Send(MarkedName("Alice", GreenSide)); // the host moves first as green
    FramesWhile([] { return screen.mode != Playing; });
    ASSERT_EQ(Match().SideToMove(), GreenSide);
    MessageBuffer step = BuildPieceStepMessage(GreenKeyName, NextRow);
    StampMoveCheck(step, 1, 0xBAD);
    Send(step);
    const MessageBuffer report = ReceiveSpoken();
    CPositionMessage reported;
    ASSERT_TRUE(ReadPositionMessage(report, &reported));
    EXPECT_EQ(reported.kind, ReportedPosition);
    Settle();

    // The host's position has red's die 1 on square 22 (the joiner's board
    // has it at home): the joiner takes it whole.
    CMatch host = reported.match;
    CPieceState die = host.Piece(RedSide, 1);
    die.square = 22;
    host.SetPiece(RedSide, 1, die);
    Send(BuildPositionMessage(host, AuthoritativePosition, 1, 0));
    Settle();
    EXPECT_EQ(Match(), host);
    EXPECT_EQ(Match().NameAt(22), RedPickBase + 1);
    EXPECT_EQ(Match().NameAt(1), EmptySquare);
    EXPECT_EQ(Match().Piece(RedSide, 1).square, 22);
    EXPECT_TRUE(NetInStep());
}

TEST_F(Session, ASilentPeerIsTimedOutAfterTenSecondsAndKeepAlivesGoOut)
{
    StartMarkedMatch();
    const auto start = std::chrono::steady_clock::now();
    int keepAlives = 0;
    // The peer reads what comes and says nothing.
    while (netLink.state == Connected &&
           std::chrono::steady_clock::now() - start < std::chrono::seconds(TenSeconds * 2))
    {
        CMessageReader reader;
        const SysIoResult r = SysReceive(peer, reader.Space(), reader.SpaceLeft());
        if (r.status == SysIoStatus::Done && r.bytes == MessageBytes)
        {
            keepAlives += ReadWord(reader.Take(), 0) == KeepAliveMessage ? 1 : 0;
        }
        Frame();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    const auto waited = std::chrono::steady_clock::now() - start;
    // The peer's last word was its name, a moment before the clock started.
    EXPECT_GE(waited, std::chrono::seconds(TenSeconds) - std::chrono::milliseconds(500));
    EXPECT_LT(waited, std::chrono::seconds(TenSeconds + TimeoutSlackSeconds));
    EXPECT_GE(keepAlives, 4); // one every 2 s
    EXPECT_TRUE(LogHas(messageLog, "No word from Bob for 10 s"));
    EXPECT_TRUE(LogHas(messageLog, "Connection lost, waiting 60 s for Bob to come back"));
    Frame();
    EXPECT_EQ(netStatus.waiting, "Waiting for Bob to come back: 60 s");
    EXPECT_TRUE(settings.networkGame);
    EXPECT_EQ(screen.mode, Playing);
}

TEST_F(Session, APlainPeerIsNeverTimedOut)
{
    netTimings.keepAliveMs = 20;
    netTimings.silenceMs = 100;
    StartMatch();
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(600);
    while (std::chrono::steady_clock::now() < until)
    {
        Frame();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(netLink.state, Connected);
    EXPECT_TRUE(settings.networkGame);
    // Nothing of ours went to it: no keep-alive is waiting on its socket.
    uint8_t byte = 0;
    EXPECT_EQ(SysReceive(peer, &byte, 1).status, SysIoStatus::WouldBlock);
}

TEST_F(Session, ACutConnectionResumesWithTheSamePeerAndRefusesOthers)
{
    StartMarkedMatch();
    RedKeyStepsHere();
    PeerGoesAway();
    EXPECT_TRUE(LogHas(messageLog, "Connection lost, waiting 60 s for Bob to come back"));
    // The HUD says what is happening instead of whose move it is, and a
    // press is answered with the same line.
    EXPECT_EQ(netStatus.waiting, "Waiting for Bob to come back: 60 s");
    EXPECT_EQ(CHud::TurnText(), netStatus.waiting);
    EXPECT_EQ(HudStatusLines().size(), 0u);
    for (const int key : {Key::Up, Key::Delete})
    {
        feedback.Clear();
        OnKeyDown(key, {});
        EXPECT_EQ(feedback.notice, netStatus.waiting) << key;
    }
    EXPECT_EQ(console->state, Closed);

    // Meanwhile the match is played on here: nothing is lost.
    EXPECT_EQ(screen.mode, Playing);

    // Another player, and a plain peer with Bob's name, are turned away
    // with a line each and never see the host's name; the wait goes on.
    struct Stranger
    {
        MessageBuffer name;
        const char* refused;
    };
    const Stranger strangers[] = {
        {MarkedName("Eve", GreenSide, StrangerInstance),
         "Refused a connection from Eve during the match with Bob"},
        {BuildTextMessage(PlayerNameMessage, "Bob"),
         "Refused a connection from Bob: its program cannot take the match over"},
    };
    for (const Stranger& stranger : strangers)
    {
        peer = ConnectToHost();
        Send(stranger.name);
        FramesWhile([&] { return !LogHas(messageLog, stranger.refused); });
        EXPECT_EQ(LogCount(stranger.refused), 1);
        EXPECT_EQ(netLink.state, Connecting);
        EXPECT_TRUE(ClosedWithoutAWord());
        SysCloseSocket(peer);
        peer = SysNoSocket;
    }
    EXPECT_EQ(settings.GetPlayerName(GreenSide), "Bob");

    // Bob comes back: the host sends its name and its position, and play goes on.
    peer = ConnectToHost();
    FramesWhile([] { return netLink.state != Connected; });
    Send(MarkedName("Bob", GreenSide));
    EXPECT_EQ(ReadMessageText(ReceiveSpoken()), "Alice");
    CPositionMessage resumed;
    ASSERT_TRUE(ReadPositionMessage(ReceiveSpoken(), &resumed));
    EXPECT_TRUE(SamePosition(resumed.match, Match()));
    EXPECT_TRUE(LogHas(messageLog, "Bob is back: the match goes on"));
    EXPECT_TRUE(NetInStep());
    Send(BuildPieceStepMessage(GreenKeyName, NextRow));
    Settle();
    EXPECT_EQ(Match().NameAt(58), GreenKeyName);
    EXPECT_EQ(Match().SideToMove(), RedSide);
}

// Bob's program was restarted: a new run, another instance number, the
// same name. The host takes it back, says in its name message that the
// match goes on and sends its position; a stranger that keeps knocking is
// logged at most once a second.
TEST_F(Session, AJoinerRestartedDuringTheCountdownIsTakenBackByItsName)
{
    StartMarkedMatch();
    RedKeyStepsHere();
    PeerGoesAway();

    const std::string refused = "Refused a connection from Eve during the match with Bob";
    const auto firstRefusal = std::chrono::steady_clock::now();
    for (int knock = 0; knock < 5; ++knock)
    {
        peer = ConnectToHost();
        Send(MarkedName("Eve", GreenSide, StrangerInstance));
        EXPECT_TRUE(ClosedWithoutAWord());
        SysCloseSocket(peer);
        peer = SysNoSocket;
    }
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(
                             std::chrono::steady_clock::now() - firstRefusal)
                             .count();
    EXPECT_GE(LogCount(refused), 1);
    EXPECT_LE(LogCountStartingWith(refused), seconds + 1);

    peer = ConnectToHost();
    FramesWhile([] { return netLink.state != Connected; });
    Send(MarkedName("Bob", GreenSide, StrangerInstance + 1));
    const MessageBuffer name = ReceiveSpoken();
    EXPECT_EQ(ReadMessageText(name), "Alice");
    EXPECT_NE(ReadHandshake(name).capabilities & HandshakeResumesMatch, 0u);
    CPositionMessage resumed;
    ASSERT_TRUE(ReadPositionMessage(ReceiveSpoken(), &resumed));
    EXPECT_TRUE(SamePosition(resumed.match, Match()));
    EXPECT_EQ(LogCount("Bob is back: the match goes on"), 1);
    EXPECT_TRUE(NetInStep());
    EXPECT_EQ(PeerHandshake().instance, StrangerInstance + 1);
}

// A stranger refused in the frame in which Bob already waits behind it in
// the listen backlog: Bob is not turned away with it.
TEST_F(Session, APlayerWaitingBehindARefusedStrangerGetsBackIn)
{
    StartMarkedMatch();
    PeerGoesAway();
    peer = ConnectToHost();
    const SysSocket stranger = peer;
    SysSocket bob = SysTcpSocket();
    SysConnectStatus status = SysConnectStatus::Pending;
    for (int i = 0; i < MaxFrames && status != SysConnectStatus::Connected; ++i)
    {
        status = SysConnectStep(bob, {Loopback, port}, 1000);
    }
    ASSERT_EQ(status, SysConnectStatus::Connected);
    Send(MarkedName("Eve", GreenSide, StrangerInstance));
    peer = bob;
    Send(MarkedName("Bob", GreenSide));
    EXPECT_EQ(ReadMessageText(ReceiveSpoken()), "Alice");
    EXPECT_TRUE(LogHas(messageLog, "Refused a connection from Eve during the match with Bob"));
    EXPECT_TRUE(LogHas(messageLog, "Bob is back: the match goes on"));
    SysCloseSocket(stranger);
}

// A handshake of a session version this program does not know is a plain
// peer's: no keep-alive goes to it, and the log says why.
TEST_F(Session, AnUnknownSessionVersionIsPlayedAsAPlainPeer)
{
    HostAndJoin();
    MessageBuffer name = MarkedName("Bob", GreenSide);
    WriteWord(name, 15, 0xFFFFFFFFu); // the version's word
    Send(name);
    FramesWhile([] { return screen.mode != Playing; });
    ASSERT_EQ(screen.mode, Playing);
    EXPECT_FALSE(PeerHandshake().marked);
    EXPECT_FALSE(PeerCan(CapabilityKeepAlive));
    EXPECT_EQ(LogCount("Bob's program speaks session version 4294967295, unknown here: it is "
                       "played as a plain peer"),
              1);
}

TEST_F(Session, AJoinerWhoseHostWentAwayConnectsAgainAndTakesItsPosition)
{
    JoinPeerAt("127.0.0.1");
    Send(MarkedName("Alice", GreenSide));
    FramesWhile([] { return screen.mode != Playing; });
    const uint32_t instance = OwnHandshake().instance;
    PeerGoesAway(); // the joiner tries again at once, and the listener takes it
    EXPECT_TRUE(LogHas(messageLog, "Connection lost, waiting 60 s for Alice to come back"));

    AcceptPeer();
    ASSERT_NE(peer, SysNoSocket);
    const MessageBuffer name = ReceiveSpoken();
    EXPECT_EQ(ReadHandshake(name).instance, instance); // the same joiner, by its number
    Send(MarkedName("Alice", GreenSide));
    FramesWhile([] { return !LogHas(messageLog, "Alice is back: the match goes on"); });
    EXPECT_FALSE(NetInStep()); // it waits for the host's position

    CMatch host = Match();
    CPieceState key = host.Piece(GreenSide, KeyIndex);
    key.square = 58;
    host.SetPiece(GreenSide, KeyIndex, key);
    host.SetSideToMove(RedSide);
    Send(BuildPositionMessage(host, AuthoritativePosition, 1, 0));
    FramesWhile([] { return !NetInStep(); });
    EXPECT_TRUE(NetInStep());
    EXPECT_EQ(Match().NameAt(58), GreenKeyName);
    EXPECT_EQ(Match().NameAt(67), EmptySquare);
    EXPECT_EQ(Match().SideToMove(), RedSide);
}

TEST_F(Session, TheCountdownEndsInAGameAtThisComputer)
{
    netTimings.reconnectMs = 300;
    StartMarkedMatch();
    PeerGoesAway();
    // While the match waits, the side played here does not move.
    ASSERT_EQ(PersonSelects(KeyIndex), StepAllowed);
    EXPECT_EQ(PersonSteps(NextRow), RefusedPeerAway);
    FramesWhile([] { return settings.networkGame; });
    EXPECT_EQ(PersonSteps(NextRow), StepAllowed); // at this computer it does again
    EXPECT_TRUE(LogHas(messageLog, "Bob did not come back"));
    EXPECT_TRUE(LogHas(messageLog, "connection closed... falling back to local game"));
    EXPECT_EQ(netStatus.notice, "Connection lost: both sides are played here now");
    EXPECT_TRUE(settings.redIsLocal && settings.greenIsLocal);
    EXPECT_EQ(netLink.state, Idle);
    EXPECT_EQ(console->state, Closed);

    // When the match closes, the settings hold the player's own choice again:
    // not Bob's name nor the remote picture, and a network game as red.
    CloseGame();
    screen.mode = MainMenu;
    EXPECT_TRUE(settings.networkGame);
    EXPECT_TRUE(settings.redIsLocal);
    EXPECT_FALSE(settings.greenIsLocal);
    EXPECT_EQ(settings.GetPlayerName(GreenSide), "Player2");
    EXPECT_EQ(settings.GetAvatarFile(GreenSide), CSettings().avatarFiles[GreenSide]);
}

TEST_F(Session, JoiningWhereNobodyHostsCountsItsAttemptsAndGivesUpAfterThirtySeconds)
{
    netTimings = CNetTimings(); // the program's own pace: an attempt a second for 30 s
    SetNetworkSettings(false, RedSide, "Bob", port);
    netLink.state = Starting;
    const auto start = std::chrono::steady_clock::now();
    while (netLink.state != Idle &&
           std::chrono::steady_clock::now() - start < std::chrono::seconds(40))
    {
        Frame();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    const auto waited = std::chrono::steady_clock::now() - start;
    EXPECT_GE(waited, std::chrono::seconds(30));
    const std::string where = "127.0.0.1:" + std::to_string(port);
    EXPECT_EQ(*messageLog->begin(), "No game hosted at " + where);
    EXPECT_TRUE(LogHas(messageLog, "Waiting for host " + where + " (attempt 1)"));
    EXPECT_TRUE(LogHas(messageLog, "Waiting for host " + where + " (attempt 29)"));
    EXPECT_EQ(netLink.state, Idle);
}

TEST_F(Session, IPv6OnLoopbackHostsAndJoins)
{
    // A joiner over ::1 reaches a host that listens on both families.
    StartHosting();
    peer = ConnectToHostOverIPv6();
    FramesWhile([] { return netLink.state != Connected; });
    EXPECT_EQ(ReadMessageText(ReceiveSpoken()), "Alice");
    Send(MarkedName("Bob", GreenSide));
    FramesWhile([] { return screen.mode != Playing; });
    RedKeyStepsHere();
    CloseConnection();
    CloseGame();
    screen.mode = MainMenu;
    SysCloseSocket(peer);
    peer = SysNoSocket;

    // This instance joins "::1", looked up like a host name.
    port = FreePort();
    JoinPeerAt("::1");
    EXPECT_EQ(netLink.state, Connected);
    EXPECT_TRUE(LogHas(messageLog, "Waiting for host..."));
}
