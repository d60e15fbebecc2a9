// SPDX-License-Identifier: GPL-3.0-or-later
// This instance's connection code against a test peer that speaks the wire
// format byte by byte over real loopback sockets: the fixture starts every
// test from default settings and timings, the main menu and fresh panels,
// and closes whatever the test left open.
#pragma once

#include "net_instance.h"

#include "app/match_start.h"
#include "net/message_stream.h"
#include "net/protocol.h"
#include "net/session.h"
#include "platform/sys_net.h"
#include "render/camera.h"
#include "support/free_port.h"
#include "support/model_files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace connection_fixture
{
using namespace net_instance;

constexpr uint32_t Loopback = 0x7F000001;
// Bounds every wait; on loopback each finishes within a few frames.
constexpr int MaxFrames = 2000;
constexpr int LongWaitSeconds = 20;

inline std::vector<uint8_t> Bytes(const MessageBuffer& message)
{
    return {message.begin(), message.end()};
}

// What a peer that knows only the plain protocol reads of a message: the
// words from 13 on, which carry the handshake and the checks, are unused by
// the four original messages and ignored by their receiver.
constexpr size_t FirstSessionByte = 13 * 4;

inline std::vector<uint8_t> Spoken(std::vector<uint8_t> bytes)
{
    for (size_t at = FirstSessionByte; at < bytes.size(); ++at)
    {
        bytes[at] = 0;
    }
    return bytes;
}

inline MessageBuffer ToBuffer(const std::vector<uint8_t>& bytes)
{
    MessageBuffer message = {};
    std::copy_n(bytes.begin(), std::min(bytes.size(), message.size()), message.begin());
    return message;
}

constexpr uint32_t PeerInstance = 0x1234;

// The name message of a peer that sends the session marker and plays `colour`.
inline MessageBuffer MarkedName(const std::string& name, int colour,
                                uint32_t instance = PeerInstance)
{
    MessageBuffer message = BuildTextMessage(PlayerNameMessage, name);
    CHandshake handshake;
    handshake.instance = instance;
    handshake.version = SessionVersion;
    handshake.colour = colour;
    handshake.capabilities = OwnCapabilities;
    StampHandshake(message, handshake);
    return message;
}

class ConnectionFixture : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        settings = CSettings();
        settings.ForgetKeptChoices();
        netTimings = CNetTimings();
        // Attempts to reach a host that is not there yet follow each other
        // quickly, so a test sees the connection within its bounded frames.
        netTimings.joinRetryMs = 1;
        SysNetStartup();
        CreatePanels();
        camera = new CCamera({0.0f, 0.0f, 20.0f}, {0.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f});
        port = FreePort();
    }

    void TearDown() override
    {
        SysCloseSocket(peer);
        SysCloseSocket(listener);
        if (netLink.state != Idle)
        {
            CloseConnection();
        }
        // The next test starts from the main menu with an empty chat log.
        if (screen.mode != MainMenu)
        {
            CloseGame();
            screen.mode = MainMenu;
        }
        netStatus.chatLines.RemoveAll();
        DestroyPanels();
        delete camera;
        camera = nullptr;
    }

    // Frames while `busy` holds, for at most LongWaitSeconds (a name lookup
    // or a timer runs on the clock, not on the frame count).
    template <typename Condition> void FramesWhile(Condition busy)
    {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(LongWaitSeconds);
        while (busy() && std::chrono::steady_clock::now() < until)
        {
            Frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

    void Frames(int count, bool rolls = true)
    {
        for (int i = 0; i < count; ++i)
        {
            Frame(rolls);
        }
    }

    // This instance hosts as red ("Alice") and waits for a client.
    void StartHosting()
    {
        SetNetworkSettings(true, RedSide, "Alice", port);
        netLink.state = Starting;
        Frame();
        ASSERT_TRUE(LogHas(messageLog, "Waiting for client..."));
    }

    // A socket connected to this instance, running frames meanwhile.
    SysSocket ConnectToHost()
    {
        const SysSocket s = SysTcpSocket();
        SysConnectStatus status = SysConnectStatus::Pending;
        for (int i = 0; i < MaxFrames && status != SysConnectStatus::Connected; ++i)
        {
            status = SysConnectStep(s, {Loopback, port}, 1000);
            Frame();
        }
        EXPECT_EQ(status, SysConnectStatus::Connected);
        return s;
    }

    // The peer joins the waiting host and reads the name message.
    void Join()
    {
        peer = ConnectToHost();
        for (int i = 0; i < MaxFrames && netLink.state != Connected; ++i)
        {
            Frame();
        }
        ASSERT_EQ(netLink.state, Connected);
        joinedName = Receive();
        EXPECT_EQ(Spoken(joinedName), Bytes(BuildTextMessage(PlayerNameMessage, "Alice")));
    }

    void HostAndJoin()
    {
        StartHosting();
        Join();
    }

    // As HostAndJoin, then the peer's name "Bob" starts the game, red to move.
    void StartMatch()
    {
        HostAndJoin();
        Send(BuildTextMessage(PlayerNameMessage, "Bob"));
        for (int i = 0; i < MaxFrames && screen.mode != Playing; ++i)
        {
            Frame();
        }
        ASSERT_EQ(screen.mode, Playing);
        ASSERT_EQ(Match().SideToMove(), RedSide);
    }

    void SendBytes(const std::vector<uint8_t>& bytes)
    {
        size_t at = 0;
        for (int i = 0; i < MaxFrames && at < bytes.size(); ++i)
        {
            const SysIoResult r =
                SysSend(peer, bytes.data() + at, static_cast<int>(bytes.size() - at));
            at += r.status == SysIoStatus::Done ? static_cast<size_t>(r.bytes) : 0;
        }
        ASSERT_EQ(at, bytes.size());
    }

    void Send(const MessageBuffer& message) { SendBytes(Bytes(message)); }

    static int LogCount(const std::string& text)
    {
        return static_cast<int>(std::count(messageLog->begin(), messageLog->end(), text));
    }

    // Lines of the message log that begin with `text`: a line written at
    // most once a second says how many repeats it stands for after it.
    static int LogCountStartingWith(const std::string& text)
    {
        return static_cast<int>(std::count_if(messageLog->begin(), messageLog->end(),
                                              [&](const std::string& line)
                                              { return line.rfind(text, 0) == 0; }));
    }

    // Whether this instance closes the peer's connection without sending a
    // byte on it, running frames meanwhile.
    bool ClosedWithoutAWord()
    {
        for (int i = 0; i < MaxFrames; ++i)
        {
            uint8_t byte = 0;
            const SysIoStatus status = SysReceive(peer, &byte, 1).status;
            if (status == SysIoStatus::Done)
            {
                return false;
            }
            if (status != SysIoStatus::WouldBlock)
            {
                return true;
            }
            Frame();
        }
        return false;
    }

    // The next whole message from this instance, running frames meanwhile.
    std::vector<uint8_t> Receive()
    {
        CMessageReader reader;
        for (int i = 0; i < MaxFrames && !reader.HasMessage(); ++i)
        {
            const SysIoResult r = SysReceive(peer, reader.Space(), reader.SpaceLeft());
            if (r.status == SysIoStatus::Done)
            {
                reader.Commit(r.bytes);
            }
            else
            {
                Frame();
            }
        }
        return reader.HasMessage() ? Bytes(reader.Take()) : std::vector<uint8_t>{};
    }

    // Runs frames until this instance has applied every step it received
    // and every roll has ended, and it has stayed so for a while (bytes still
    // on their way through the loopback device arrive meanwhile).
    void Settle()
    {
        constexpr int QuietFrames = 40;
        int quiet = 0;
        for (int i = 0; i < MaxFrames && quiet < QuietFrames; ++i)
        {
            Frame();
            quiet = netLink.moveQueue.empty() && AllAtRest() ? quiet + 1 : 0;
        }
    }

    // Once everything has settled, the person here steps the selected piece.
    void StepHere(StepDir dir)
    {
        Settle();
        ASSERT_EQ(PersonSteps(dir), StepAllowed);
    }

    // The next message from this instance that is not a keep-alive.
    MessageBuffer ReceiveSpoken()
    {
        for (int i = 0; i < MaxFrames; ++i)
        {
            const std::vector<uint8_t> bytes = Receive();
            if (bytes.empty())
            {
                return {};
            }
            const MessageBuffer message = ToBuffer(bytes);
            if (ReadWord(message, 0) != KeepAliveMessage)
            {
                return message;
            }
        }
        return {};
    }

    // The listening peer accepts this instance's connection, running frames.
    void AcceptPeer()
    {
        FramesWhile(
            [&]
            {
                peer = SysAccept(listener);
                return peer == SysNoSocket;
            });
    }

    // This instance joins `address` as red ("Bob"); the peer listens and
    // accepts, and reads the name message.
    void JoinPeerAt(const char* address)
    {
        listener = SysListenAnyFamily(port);
        ASSERT_NE(listener, SysNoSocket);
        SetNetworkSettings(false, RedSide, "Bob", port, address);
        netLink.state = Starting;
        AcceptPeer();
        ASSERT_NE(peer, SysNoSocket);
        const MessageBuffer name = ReceiveSpoken();
        EXPECT_EQ(ReadMessageText(name), "Bob");
        EXPECT_TRUE(ReadHandshake(name).marked);
    }

    const ScratchModelFiles modelFiles;
    uint16_t port = 0;
    SysSocket peer = SysNoSocket;
    SysSocket listener = SysNoSocket;
    // The name message this instance sent when the peer joined, as it came.
    std::vector<uint8_t> joinedName;
};
} // namespace connection_fixture
