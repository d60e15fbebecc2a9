// SPDX-License-Identifier: GPL-3.0-or-later
// The connection code of this instance against a test peer that speaks the
// wire format byte by byte over real loopback sockets.
#include "connection_fixture.h"

#include "app/frame_pacing.h"
#include "input/key_dispatch.h"
#include "net/chat_rate.h"
#include "render/frame.h"
#include "ui/menu.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <random>
#include <vector>

namespace
{
using namespace connection_fixture;

class Connection : public ConnectionFixture
{
};
} // namespace

TEST_F(Connection, NameExchangeStartsTheGameOnceAndShowsThePeersName)
{
    StartMatch();
    EXPECT_TRUE(LogHas(messageLog, "connection established"));
    EXPECT_TRUE(LogHas(messageLog, "loading..."));
    EXPECT_TRUE(LogHas(messageLog, "Starting game"));
    EXPECT_EQ(settings.GetPlayerName(GreenSide), "Bob");
    EXPECT_EQ(settings.GetPlayerName(RedSide), "Alice");

    // A second name, while the match runs, changes nothing.
    Send(BuildTextMessage(PlayerNameMessage, "Eve"));
    Frames(5);
    EXPECT_EQ(settings.GetPlayerName(GreenSide), "Bob");
    EXPECT_EQ(screen.mode, Playing);
}

TEST_F(Connection, LocalStepsAndUndoGoOutAsExactMessages)
{
    StartMatch();
    ASSERT_EQ(PersonSelects(KeyIndex), StepAllowed);
    ASSERT_EQ(PersonSteps(NextRow), StepAllowed);
    EXPECT_EQ(Spoken(Receive()), Bytes(BuildPieceStepMessage(RedKeyName, NextRow)));
    EXPECT_EQ(Match().SideToMove(), GreenSide); // a key has one step

    // Green (the peer) moves its key; then red takes a die step back.
    Send(BuildPieceStepMessage(GreenKeyName, NextRow));
    Settle();
    EXPECT_EQ(Match().NameAt(58), GreenKeyName);
    EXPECT_EQ(Match().SideToMove(), RedSide);

    const PickName die = PickNameOf(RedSide, 0);
    ASSERT_EQ(PersonSelects(0), StepAllowed);
    ASSERT_GE(Match().Move().movesLeft, 2);
    StepHere(NextRow);
    EXPECT_EQ(Spoken(Receive()), Bytes(BuildPieceStepMessage(die, NextRow)));
    Settle();
    ASSERT_EQ(PersonUndoes(), StepAllowed);
    EXPECT_EQ(Spoken(Receive()), Bytes(BuildUndoMessage()));
    Settle();
    EXPECT_EQ(Match().NameAt(0), die);
    EXPECT_FALSE(Match().Move().moving);
}

TEST_F(Connection, PeerStepsApplyMirroredAndOnlyOncePiecesRest)
{
    StartMatch();
    ASSERT_EQ(PersonSelects(KeyIndex), StepAllowed);
    ASSERT_EQ(PersonSteps(NextRow), StepAllowed);
    Settle();
    ASSERT_EQ(Match().SideToMove(), GreenSide);

    // The peer plays green but thinks of itself as red: its die 16 is our
    // green die 264 (seen from the other end), its Up our PrevRow. Three steps
    // in one segment are read one per frame and applied over three rolls.
    const int steps = Match().Piece(GreenSide, 8).faces.top;
    ASSERT_GE(steps, 3);
    std::vector<uint8_t> burst;
    for (int k = 0; k < 3; ++k)
    {
        const std::vector<uint8_t> one = Bytes(BuildPieceStepMessage(16, NextRow));
        burst.insert(burst.end(), one.begin(), one.end());
    }
    SendBytes(burst);
    for (int i = 0; i < MaxFrames && netLink.moveQueue.empty(); ++i)
    {
        Frame(false);
    }
    Frames(4, false); // rolls held: the first step is made, the rest wait
    EXPECT_TRUE(matchSession.Rolling());
    EXPECT_EQ(Match().Move().selected, 8);
    EXPECT_EQ(Match().Move().LastDirection(), PrevRow);
    EXPECT_EQ(Match().Move().stepCount, 1);
    EXPECT_EQ(netLink.moveQueue.size(), 2u);
    Settle();
    EXPECT_EQ(Match().Move().stepCount, 3);
    EXPECT_EQ(Match().NameAt(71 - 27), 264);

    // An undo sent right behind a step waits for that step's roll to end.
    SendBytes(
        [&]
        {
            std::vector<uint8_t> both = Bytes(BuildPieceStepMessage(16, NextRow));
            const std::vector<uint8_t> undo = Bytes(BuildUndoMessage());
            both.insert(both.end(), undo.begin(), undo.end());
            return both;
        }());
    Settle();
    EXPECT_EQ(Match().Move().stepCount, 3);
    EXPECT_EQ(Match().NameAt(71 - 27), 264);
    EXPECT_EQ(Match().NameAt(71 - 36), EmptySquare);
}

TEST_F(Connection, MessagesSplitIntoPiecesAreHandledWhenWhole)
{
    StartMatch();
    const std::vector<uint8_t> chat = Bytes(BuildTextMessage(ChatTextMessage, "hello"));
    for (const auto& [from, to] : {std::pair{0, 1}, {1, 31}, {31, 71}})
    {
        SendBytes({chat.begin() + from, chat.begin() + to});
        Frames(5);
        EXPECT_EQ(netStatus.chatLines.Count(), 0) << to << " bytes sent";
    }
    SendBytes({chat.begin() + 71, chat.end()});
    Frames(5);
    ASSERT_EQ(netStatus.chatLines.Count(), 1);
    EXPECT_EQ(*netStatus.chatLines.begin(), "[Bob] hello");
    // The line shows in the closed chat panel, marked unread; only Insert
    // opens the input line.
    EXPECT_EQ(chatBox->state, Closed);
    EXPECT_EQ(chatBox->unread, 1);
    EXPECT_TRUE(chatBox->ShowsWhileClosed());
}

// The frame loop sleeps between passes only briefly while connected, and the
// pass that takes a message draws what it changed; a keep-alive changes
// nothing and draws nothing.
TEST_F(Connection, AWaitingMatchDrawsWhatTheNetworkBrings)
{
    StartMatch();
    Frames(5);
    NextFrame(0.0, 0.0);
    ASSERT_EQ(NextFrame(0.0, 0.0), NoFrame);
    EXPECT_EQ(IdleWaitMilliseconds(0.0), ServiceWaitMilliseconds);

    Send(BuildKeepAliveMessage());
    Frames(5);
    EXPECT_EQ(NextFrame(0.0, 0.0), NoFrame);

    Send(BuildTextMessage(ChatTextMessage, "hello"));
    FramesWhile([] { return netStatus.chatLines.Count() == 0; });
    ASSERT_EQ(netStatus.chatLines.Count(), 1);
    EXPECT_EQ(NextFrame(0.0, 0.0), ChangedFrame);
}

TEST_F(Connection, ChatGoesOutAndUntrustedTextIsCutAndCleaned)
{
    StartMatch();
    SendChatLine("hi");
    EXPECT_EQ(*netStatus.chatLines.begin(), "[Alice] hi");
    EXPECT_EQ(Spoken(Receive()), Bytes(BuildTextMessage(ChatTextMessage, "hi")));
    SendChatLine("");
    EXPECT_EQ(OutgoingCount(), 0u);

    // A length far beyond the text room, control codes in the text, and a
    // message of an unknown type in the same segment.
    MessageBuffer hostile = BuildTextMessage(ChatTextMessage, std::string(MaxTextLength, 'x'));
    WriteWord(hostile, 1, 100000);
    hostile[8] = '\x1b';
    MessageBuffer unknown = BuildPieceStepMessage(GreenKeyName, NextRow);
    WriteWord(unknown, 0, 0x2000);
    std::vector<uint8_t> both = Bytes(hostile);
    const std::vector<uint8_t> tail = Bytes(unknown);
    both.insert(both.end(), tail.begin(), tail.end());
    SendBytes(both);
    Frames(10);
    ASSERT_EQ(netStatus.chatLines.Count(), 2);
    const std::string line = *netStatus.chatLines.begin();
    EXPECT_EQ(line, "[Bob] " + std::string(3, 'x') + "?" + std::string(MaxTextLength - 4, 'x'));
    EXPECT_TRUE(netLink.moveQueue.empty());
    EXPECT_EQ(Match().NameAt(67), GreenKeyName);
}

TEST_F(Connection, StepsAndUndosOutOfTurnAreDropped)
{
    StartMatch();
    // Red is played here and is to move: the peer may not move anything.
    Send(BuildPieceStepMessage(GreenKeyName, NextRow));
    Send(BuildUndoMessage());
    Send(BuildPieceStepMessage(999, NextRow));
    Frames(10);
    EXPECT_TRUE(netLink.moveQueue.empty());
    EXPECT_EQ(Match().NameAt(67), GreenKeyName);
    EXPECT_TRUE(LogHas(messageLog, "Dropped a step received out of turn"));
    EXPECT_TRUE(LogHas(messageLog, "Dropped an undo received out of turn"));
    EXPECT_TRUE(LogHas(messageLog, "Dropped a step for an unknown piece"));

    // During green's move, the keys here neither step nor take back green.
    ASSERT_EQ(PersonSelects(KeyIndex), StepAllowed);
    ASSERT_EQ(PersonSteps(NextRow), StepAllowed);
    Settle();
    Send(BuildPieceStepMessage(16, NextRow)); // green die 264 steps
    Settle();
    ASSERT_EQ(Match().Move().stepCount, 1);
    const SquareIndex at = Match().Piece(GreenSide, 8).square;
    for (const int key : {Key::Up, Key::Down, Key::Left, Key::Right, Key::Delete})
    {
        OnKeyDown(key, {});
        Settle();
    }
    EXPECT_EQ(Match().Move().stepCount, 1);
    EXPECT_EQ(Match().Piece(GreenSide, 8).square, at);
    EXPECT_EQ(OutgoingCount(), 0u);

    // A step the rules refuse (straight back) is dropped, not retried for ever.
    Send(BuildPieceStepMessage(16, PrevRow));
    Send(BuildPieceStepMessage(16, NextRow));
    Settle();
    EXPECT_TRUE(LogHas(messageLog, "Dropped a step that the rules refuse"));
    EXPECT_EQ(Match().Move().stepCount, 2);
}

TEST_F(Connection, PeerClosingFallsBackToALocalGame)
{
    StartMatch();
    ASSERT_EQ(PersonSelects(KeyIndex), StepAllowed);
    ASSERT_EQ(PersonSteps(NextRow), StepAllowed);
    Settle();
    SysCloseSocket(peer);
    peer = SysNoSocket;
    for (int i = 0; i < MaxFrames && settings.networkGame; ++i)
    {
        Frame();
    }
    EXPECT_TRUE(LogHas(messageLog, "connection closed... falling back to local game"));
    EXPECT_FALSE(settings.networkGame);
    EXPECT_TRUE(settings.redIsLocal && settings.greenIsLocal);
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(camera->eye.x, 52.0f); // behind green, the side to move
    EXPECT_EQ(lightPosition[0], -40.0f);
    EXPECT_EQ(netLink.state, Idle);
    // A HUD line says what happened; the console is not forced open.
    EXPECT_EQ(console->state, Closed);
    EXPECT_EQ(netStatus.notice, "Connection lost: both sides are played here now");

    // The local player now moves green here, and nothing is sent.
    ASSERT_EQ(PersonSelects(KeyIndex), StepAllowed);
    EXPECT_EQ(PersonSteps(NextRow), StepAllowed);
    SendMovesMadeHere();
    EXPECT_EQ(OutgoingCount(), 0u);
}

TEST_F(Connection, NetworkGameChosenAgainAfterAFallbackStartsCleanly)
{
    StartMatch();
    SysCloseSocket(peer);
    peer = SysNoSocket;
    for (int i = 0; i < MaxFrames && settings.networkGame; ++i)
    {
        Frame();
    }
    ASSERT_FALSE(settings.networkGame);
    CloseGame();
    screen.mode = MainMenu;
    const int logged = messageLog->Count();

    // The settings dialog makes it a network game again; the dead connection
    // of the first match must not take it back before the player starts.
    SetNetworkSettings(true, RedSide, "Alice", port);
    Frames(10);
    EXPECT_TRUE(settings.networkGame);
    EXPECT_EQ(messageLog->Count(), logged);
    EXPECT_EQ(console->state, Closed);

    StartMatch();
    EXPECT_EQ(settings.GetPlayerName(GreenSide), "Bob");
}

TEST_F(Connection, ClosingTheGameClosesTheConnectionAndEmptiesTheQueues)
{
    StartMatch();
    SendChatLine("queued");
    netLink.moveQueue.push_back({16, NextRow});
    CloseGame();
    EXPECT_TRUE(LogHas(messageLog, "Connection closed"));
    EXPECT_EQ(netLink.state, Idle);
    EXPECT_EQ(OutgoingCount(), 0u);
    EXPECT_TRUE(netLink.moveQueue.empty());
}

TEST_F(Connection, NowhereToConnectToClosesOneFrameLater)
{
    // The port is taken, so a host cannot listen on it.
    listener = SysTcpSocket();
    ASSERT_TRUE(SysListen(listener, port));
    struct Case
    {
        bool host;
        const char* address;
        std::string logged;
    };
    const Case cases[] = {
        {false, "no-such-host.invalid", "Unable to resolve host address"},
        {false, "1.2.3", "Unable to resolve host address"},
        {false, "300.0.0.1", "Unable to resolve host address"},
        {true, "127.0.0.1", "Unable to listen on port " + std::to_string(port)},
    };
    for (const Case& c : cases)
    {
        SetNetworkSettings(c.host, RedSide, "Alice", port, c.address);
        netLink.state = Starting;
        Frame();
        // A host name is looked up off the frame; the frames go on meanwhile.
        FramesWhile([] { return netLink.state == Connecting; });
        EXPECT_EQ(*messageLog->begin(), c.logged) << c.address;
        EXPECT_EQ(netLink.state, ResolveFailed);
        Frame();
        EXPECT_EQ(*messageLog->begin(), "Connection closed");
        EXPECT_EQ(netLink.state, Idle);
    }
}

TEST_F(Connection, JoinerStartedBeforeTheHostConnectsOnceItListens)
{
    // A name with letters in it is resolved; this one is the loopback host.
    SetNetworkSettings(false, GreenSide, "Bob", port, "localhost");
    netLink.state = Starting;
    // The name is looked up off the frame, which goes on meanwhile.
    FramesWhile([] { return !LogHas(messageLog, "Waiting for host..."); });
    Frames(20);
    EXPECT_TRUE(LogHas(messageLog, "Waiting for host..."));
    EXPECT_EQ(netLink.state, Connecting);

    listener = SysTcpSocket();
    ASSERT_TRUE(SysListen(listener, port));
    FramesWhile(
        [&]
        {
            peer = SysAccept(listener);
            return peer == SysNoSocket;
        });
    ASSERT_NE(peer, SysNoSocket);
    EXPECT_EQ(Spoken(Receive()), Bytes(BuildTextMessage(PlayerNameMessage, "Bob")));
    EXPECT_EQ(netLink.state, Connected);
}

TEST_F(Connection, StartingAgainFromTheMenuClosesTheFirstAttemptAndListensAgain)
{
    menu = new CMenu(800, 600);
    SetNetworkSettings(true, RedSide, "Alice", port);
    screen.mode = MainMenu;
    for (int attempt = 0; attempt < 2; ++attempt)
    {
        OnKeyDown(Key::Enter, {});
        EXPECT_EQ(netLink.state, Starting);
        Frame();
        EXPECT_EQ(*messageLog->begin(), "Waiting for client...") << "attempt " << attempt;
        EXPECT_EQ(netLink.state, Connecting);
        // The waiting screen shows, not the console.
        EXPECT_EQ(console->state, Closed);
        ASSERT_FALSE(netStatus.waitLines.empty());
        EXPECT_EQ(netStatus.waitLines[0],
                  "Hosting on port " + std::to_string(port) + " - waiting for a player");
        // Esc on the waiting screen stops hosting; the menu shows again.
        OnKeyDown(Key::Escape, {});
        EXPECT_EQ(netLink.state, Idle);
        EXPECT_TRUE(netStatus.waitLines.empty());
        EXPECT_TRUE(LogHas(messageLog, "Stopped hosting"));
    }
    EXPECT_TRUE(LogHas(messageLog, "Connection closed"));

    // Quitting from the menu closes nothing more.
    menu->selected = 2;
    OnKeyDown(Key::Enter, {});
    EXPECT_EQ(netLink.state, Idle);
    delete menu;
    menu = nullptr;
}

TEST_F(Connection, HostileStreamLeavesTheBoardConsistent)
{
    StartMatch();
    ASSERT_EQ(PersonSelects(KeyIndex), StepAllowed);
    ASSERT_EQ(PersonSteps(NextRow), StepAllowed);
    Settle();

    // Seeded, so a failure repeats: messages of every type with words that
    // are sometimes sound and often not, cut into pieces of any size.
    std::mt19937 random(7);
    const uint32_t types[] = {PieceStepMessage, ChatTextMessage, PlayerNameMessage, UndoMessage,
                              0x12345678};
    std::vector<uint8_t> stream;
    int turnsPassed = 0;
    for (int m = 0; m < 600; ++m)
    {
        MessageBuffer message;
        for (uint8_t& byte : message)
        {
            byte = static_cast<uint8_t>(random());
        }
        // Mostly steps, and most of those of a real piece in a real direction.
        WriteWord(message, 0, random() % 3 != 0 ? PieceStepMessage : types[random() % 5]);
        if (random() % 4 != 0)
        {
            WriteWord(message, 1, RedPickBase + random() % PiecesPerSide);
            WriteWord(message, 2, random() % 5);
        }
        stream.insert(stream.end(), message.begin(), message.end());
    }
    for (size_t at = 0; at < stream.size();)
    {
        const size_t piece = std::min<size_t>(1 + random() % 150, stream.size() - at);
        SendBytes({stream.begin() + static_cast<long>(at),
                   stream.begin() + static_cast<long>(at + piece)});
        at += piece;
        Frames(3);
        // Whenever red is to move here, its key takes a step, so that the
        // turn goes back to the peer's side and more of the stream applies.
        if (Match().SideToMove() == RedSide && AllAtRest())
        {
            turnsPassed += Match().IsOver() ? 0 : 1;
            PersonSelects(KeyIndex);
            for (StepDir d = NextRow; d <= PrevColumn && PersonSteps(d) != StepAllowed; ++d)
            {
            }
        }
    }
    Settle();

    int onBoard = 0;
    for (SquareIndex s = 0; s < BoardSquares; ++s)
    {
        onBoard += Match().NameAt(s) != EmptySquare ? 1 : 0;
    }
    int standing = 0;
    for (int side = RedSide; side <= GreenSide; ++side)
    {
        for (int index = 0; index < PiecesPerSide; ++index)
        {
            const CPieceState& piece = Match().Piece(side, index);
            if (!piece.captured)
            {
                ++standing;
                EXPECT_EQ(Match().NameAt(piece.square), PickNameOf(side, index));
            }
        }
    }
    EXPECT_EQ(onBoard, standing);
    EXPECT_EQ(Match().Soundness(), "");
    EXPECT_GT(turnsPassed, 2);
    EXPECT_EQ(settings.GetPlayerName(GreenSide), "Bob");
    for (const std::string& line : netStatus.chatLines)
    {
        for (const char c : line)
        {
            EXPECT_TRUE(c >= 32 && c <= 126) << static_cast<int>(c);
        }
    }
}

TEST_F(Connection, ConnectionsThatCloseBeforeTheirNameLeaveTheHostWaiting)
{
    StartHosting();
    const std::vector<uint8_t> name = Bytes(BuildTextMessage(PlayerNameMessage, "Bob"));
    const std::vector<uint8_t> step = Bytes(BuildPieceStepMessage(GreenKeyName, NextRow));
    // What a port scanner or a mistyped joiner sends before it goes away.
    const std::vector<std::vector<uint8_t>> probes = {
        {},
        {name.begin(), name.begin() + 40},
        step,
        {0xde, 0xad, 0xbe, 0xef},
    };
    const std::string dropped =
        "The connection from 127.0.0.1 closed before its player name arrived";
    const auto start = std::chrono::steady_clock::now();
    for (const std::vector<uint8_t>& sent : probes)
    {
        // Each probe is taken (the host's name comes) before it goes away.
        peer = ConnectToHost();
        if (!sent.empty())
        {
            SendBytes(sent);
        }
        EXPECT_EQ(ReadMessageText(ToBuffer(Receive())), "Alice") << sent.size() << " bytes sent";
        SysCloseSocket(peer);
        peer = SysNoSocket;
        for (int i = 0; i < MaxFrames && !LogHas(messageLog, dropped); ++i)
        {
            Frame();
        }
        EXPECT_TRUE(LogHas(messageLog, "Waiting for client..."));
        EXPECT_FALSE(LogHas(messageLog, "connection closed... falling back to local game"));
        EXPECT_TRUE(settings.networkGame);
        EXPECT_EQ(screen.mode, MainMenu);
    }
    // The line is written at most once a second, however many probes come.
    const auto seconds =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - start)
            .count();
    EXPECT_GE(LogCount(dropped), 1);
    EXPECT_LE(LogCountStartingWith(dropped), seconds + 1);

    // The player who comes next gets the whole name exchange.
    Join();
    Send(BuildTextMessage(PlayerNameMessage, "Bob"));
    for (int i = 0; i < MaxFrames && screen.mode != Playing; ++i)
    {
        Frame();
    }
    EXPECT_EQ(screen.mode, Playing);
    EXPECT_EQ(settings.GetPlayerName(GreenSide), "Bob");
}

// A stream of connect-and-close probes (a port scanner, a load balancer's
// health check) before the player: the listen backlog holds them, each is
// let go, and the player who comes after them gets the whole name exchange.
// The log says so at most once a second.
TEST_F(Connection, TwoHundredProbesInARowThenThePlayerGetsIn)
{
    StartHosting();
    const auto start = std::chrono::steady_clock::now();
    for (int probe = 0; probe < 200; ++probe)
    {
        peer = ConnectToHost();
        SysCloseSocket(peer);
        peer = SysNoSocket;
    }
    Join();
    Send(BuildTextMessage(PlayerNameMessage, "Bob"));
    for (int i = 0; i < MaxFrames && screen.mode != Playing; ++i)
    {
        Frame();
    }
    EXPECT_EQ(screen.mode, Playing);
    EXPECT_EQ(settings.GetPlayerName(GreenSide), "Bob");
    const auto seconds =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - start)
            .count();
    EXPECT_LE(LogCountStartingWith("The connection from 127.0.0.1 closed before"), seconds + 1);
    EXPECT_LE(LogCountStartingWith("connection established"), seconds + 1);
    EXPECT_FALSE(LogHas(messageLog, "connection closed... falling back to local game"));
}

TEST_F(Connection, ASecondConnectionDuringAGameIsClosedAtOnce)
{
    StartMatch();
    const SysSocket second = ConnectToHost();
    SysIoStatus status = SysIoStatus::WouldBlock;
    uint8_t byte = 0;
    for (int i = 0; i < MaxFrames && status == SysIoStatus::WouldBlock; ++i)
    {
        Frame();
        status = SysReceive(second, &byte, 1).status;
    }
    SysCloseSocket(second);
    EXPECT_TRUE(status == SysIoStatus::Closed || status == SysIoStatus::Failed);
    EXPECT_TRUE(LogHas(messageLog, "Refused a second connection from 127.0.0.1"));

    // The first player's connection goes on as before.
    EXPECT_TRUE(settings.networkGame);
    Send(BuildTextMessage(ChatTextMessage, "still here"));
    for (int i = 0; i < MaxFrames && netStatus.chatLines.Count() == 0; ++i)
    {
        Frame();
    }
    ASSERT_EQ(netStatus.chatLines.Count(), 1);
    EXPECT_EQ(*netStatus.chatLines.begin(), "[Bob] still here");
}

TEST_F(Connection, AFloodIsReadWithinAFewFramesAndOnlyChatIsDropped)
{
    StartMatch();
    ASSERT_EQ(PersonSelects(KeyIndex), StepAllowed);
    ASSERT_EQ(PersonSteps(NextRow), StepAllowed);
    Settle();
    ASSERT_EQ(Match().SideToMove(), GreenSide);

    // Far more chat than anyone types, with the peer's three steps of one
    // die spread through it.
    constexpr int ChatMessages = 600;
    const std::vector<uint8_t> chat = Bytes(BuildTextMessage(ChatTextMessage, "spam"));
    const std::vector<uint8_t> step = Bytes(BuildPieceStepMessage(16, NextRow));
    std::vector<uint8_t> flood;
    for (int m = 0; m < ChatMessages; ++m)
    {
        flood.insert(flood.end(), chat.begin(), chat.end());
        if (m == 0 || m == ChatMessages / 2 || m == ChatMessages - 1)
        {
            flood.insert(flood.end(), step.begin(), step.end());
        }
    }
    SendBytes(flood);

    // 603 messages: a handful of frames read them all, whichever frame the
    // bytes happen to arrive in; read one a frame they would take 603.
    constexpr int Frames = 12;
    for (int i = 0; i < Frames; ++i)
    {
        Frame(false);
    }
    EXPECT_EQ(Match().Move().stepCount + static_cast<int>(netLink.moveQueue.size()), 3);
    Settle();
    EXPECT_EQ(Match().Move().stepCount, 3);
    EXPECT_EQ(Match().NameAt(71 - 27), 264);

    // Unlimited, the chat log would be full (it keeps MaxLogLines lines).
    EXPECT_GE(netStatus.chatLines.Count(), static_cast<int>(ChatBurstLines));
    EXPECT_LT(netStatus.chatLines.Count(), MaxLogLines);
    EXPECT_EQ(LogCount("Dropped chat arriving faster than a person can type"), 1);
}
