// SPDX-License-Identifier: GPL-3.0-or-later
// Figures for the network path: building and reading a message, gathering
// messages from a stream, one message there and back over loopback, a
// step made in a hosted match until its message has arrived at the peer,
// and a host under a stream of probes until its player's game starts.
#include "app/layers.h"
#include "app/match_start.h"
#include "common/log.h"
#include "common/match_state.h"
#include "common/settings.h"
#include "game/match.h"
#include "net/connection.h"
#include "net/message_stream.h"
#include "net/position.h"
#include "net/protocol.h"
#include "platform/sys_net.h"
#include "support/model_files.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <sys/socket.h>

namespace
{
constexpr uint32_t Loopback = 0x7F000001;

void BM_ChatMessageBuildAndRead(benchmark::State& state)
{
    const std::string text(51, 'w');
    for (auto _ : state)
    {
        const MessageBuffer message = BuildTextMessage(ChatTextMessage, text);
        benchmark::DoNotOptimize(ReadMessageText(message));
    }
}
BENCHMARK(BM_ChatMessageBuildAndRead);

void BM_GatherMessagesFromSmallPieces(benchmark::State& state)
{
    const MessageBuffer message = BuildPieceStepMessage(20, 1);
    const int piece = static_cast<int>(state.range(0));
    CMessageReader reader;
    for (auto _ : state)
    {
        int at = 0;
        while (!reader.HasMessage())
        {
            const int now = std::min(piece, reader.SpaceLeft());
            std::memcpy(reader.Space(), message.data() + at, static_cast<size_t>(now));
            reader.Commit(now);
            at += now;
        }
        benchmark::DoNotOptimize(reader.Take());
    }
}
BENCHMARK(BM_GatherMessagesFromSmallPieces)->Arg(1)->Arg(9)->Arg(72);

bool MoveMessage(SysSocket from, SysSocket to, MessageBuffer& message)
{
    if (SysSend(from, message.data(), MessageBytes).bytes != MessageBytes)
    {
        return false;
    }
    CMessageReader reader;
    while (!reader.HasMessage())
    {
        const SysIoResult r = SysReceive(to, reader.Space(), reader.SpaceLeft());
        if (r.status == SysIoStatus::Done)
        {
            reader.Commit(r.bytes);
        }
        else if (r.status != SysIoStatus::WouldBlock)
        {
            return false;
        }
    }
    message = reader.Take();
    return true;
}

void BM_LoopbackMessageRoundTrip(benchmark::State& state)
{
    SysNetStartup();
    const SysSocket listener = SysTcpSocket();
    SysListen(listener, 0);
    const SysSocket joiner = SysTcpSocket();
    while (SysConnectStep(joiner, {Loopback, SysLocalPort(listener)}, 1000) ==
           SysConnectStatus::Pending)
    {
    }
    SysSocket host = SysNoSocket;
    while (host == SysNoSocket)
    {
        host = SysAccept(listener);
    }
    MessageBuffer message = BuildPieceStepMessage(20, 1);
    for (auto _ : state)
    {
        if (!MoveMessage(joiner, host, message) || !MoveMessage(host, joiner, message))
        {
            state.SkipWithError("connection broke");
            break;
        }
    }
    SysCloseSocket(host);
    SysCloseSocket(joiner);
    SysCloseSocket(listener);
}
BENCHMARK(BM_LoopbackMessageRoundTrip);

// The next whole message on `from`, however it is cut; false when it broke.
bool ReceiveWhole(SysSocket from, MessageBuffer* message)
{
    CMessageReader reader;
    while (!reader.HasMessage())
    {
        const SysIoResult r = SysReceive(from, reader.Space(), reader.SpaceLeft());
        if (r.status == SysIoStatus::Done)
        {
            reader.Commit(r.bytes);
        }
        else if (r.status != SysIoStatus::WouldBlock)
        {
            return false;
        }
    }
    *message = reader.Take();
    return true;
}

// This process hosts a match as red; a plain socket joins it with the
// session marker. False when the match did not start.
bool HostAMatch(SysSocket* peer)
{
    settings.networkGame = true;
    settings.hostGame = true;
    settings.redIsLocal = true;
    settings.greenIsLocal = false;
    settings.firstPlayer = RedSide;
    const SysSocket probe = SysTcpSocket();
    SysListen(probe, 0);
    settings.port = SysLocalPort(probe);
    SysCloseSocket(probe);
    netLink.state = Starting;
    ServiceConnection();
    *peer = SysTcpSocket();
    while (SysConnectStep(*peer, {Loopback, settings.port}, 1000) == SysConnectStatus::Pending)
    {
        ServiceConnection();
    }
    MessageBuffer message;
    while (netLink.state != Connected)
    {
        ServiceConnection();
    }
    ServiceConnection();
    if (!ReceiveWhole(*peer, &message))
    {
        return false;
    }
    MessageBuffer name = BuildTextMessage(PlayerNameMessage, "Bob");
    CHandshake handshake;
    handshake.instance = 1;
    handshake.colour = GreenSide;
    handshake.capabilities = OwnCapabilities;
    StampHandshake(name, handshake);
    SysSend(*peer, name.data(), MessageBytes);
    for (int frame = 0; frame < 100000 && screen.mode != Playing; ++frame)
    {
        ServiceConnection();
    }
    return screen.mode == Playing;
}

// From a person's step of a die here, submitted to the match session, to the
// peer holding the whole message (the check stamped into it included): one
// frame's service in between, as the program makes it. Each step is taken
// back, untimed, for the next.
void BM_StepUntilItArrivesAtThePeer(benchmark::State& state)
{
    SysNetStartup();
    ConnectLayers();
    messageLog = new CLog();
    const ScratchModelFiles modelFiles;
    SysSocket peer = SysNoSocket;
    if (!HostAMatch(&peer))
    {
        state.SkipWithError("the match did not start");
    }
    // A die that shows two or more, so that one step leaves the move open.
    int index = 0;
    while (index == KeyIndex || matchSession.Match().Piece(RedSide, index).faces.top < 2)
    {
        ++index;
    }
    matchSession.Submit({CommandKind::Select, CommandOrigin::Person, RedSide, index, NoStep});
    const CCommand step{CommandKind::Step, CommandOrigin::Person, RedSide, index, NextRow};
    const CCommand undo{CommandKind::Undo, CommandOrigin::Person, RedSide, index, NoStep};
    MessageBuffer arrived;
    for (auto _ : state)
    {
        if (matchSession.Submit(step) != StepAllowed)
        {
            state.SkipWithError("step refused");
            break;
        }
        ServiceConnection();
        if (!ReceiveWhole(peer, &arrived))
        {
            state.SkipWithError("connection broke");
            break;
        }
        state.PauseTiming();
        matchSession.RollFinished();
        matchSession.Submit(undo);
        matchSession.RollFinished();
        ServiceConnection();
        ReceiveWhole(peer, &arrived);
        state.ResumeTiming();
    }
    CloseConnection();
    CloseGame();
    SysCloseSocket(peer);
    delete messageLog;
    messageLog = nullptr;
}
BENCHMARK(BM_StepUntilItArrivesAtThePeer)->Unit(benchmark::kMicrosecond);

// How long the host waits between two passes of its frame loop while it
// has nothing to draw (frame_pacing.h's ServiceWaitMilliseconds).
constexpr auto HostPass = std::chrono::milliseconds(20);

// Runs the host's passes, HostPass apart on one clock across calls (a
// probe meets the host wherever it is between two passes), until `done`
// holds; the time from the call to then.
template <typename Done> double MillisecondsUntil(Done done)
{
    static auto nextPass = std::chrono::steady_clock::now();
    const auto start = std::chrono::steady_clock::now();
    while (!done())
    {
        const auto now = std::chrono::steady_clock::now();
        if (now >= nextPass)
        {
            ServiceConnection();
            nextPass += HostPass;
            nextPass = std::max(nextPass, now);
        }
    }
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
}

// Whether the host has closed `s`: whatever it sent is read and let go.
bool ClosedByHost(SysSocket s)
{
    uint8_t bytes[MessageBytes];
    for (;;)
    {
        const SysIoResult r = SysReceive(s, bytes, MessageBytes);
        if (r.status == SysIoStatus::WouldBlock)
        {
            return false;
        }
        if (r.status != SysIoStatus::Done)
        {
            return true;
        }
    }
}

// 200 connect-and-close probes in a row at a waiting host, then the player.
// A probe is timed from its connect until the host has closed its end
// (the probe shuts its sending side at once, as a close would, and waits
// for the host's close); the player from its connect until its game has
// started at the host. The host runs its passes as the program does while
// it waits for a player: one every 20 ms.
void BM_ProbesThenThePlayer(benchmark::State& state)
{
    SysNetStartup();
    ConnectLayers();
    messageLog = new CLog();
    const ScratchModelFiles modelFiles;
    constexpr int Probes = 200;
    double slowest = 0.0;
    double total = 0.0;
    double player = 0.0;
    int over50 = 0;
    for (auto _ : state)
    {
        settings = CSettings();
        settings.networkGame = true;
        settings.hostGame = true;
        settings.redIsLocal = true;
        settings.greenIsLocal = false;
        const SysSocket free = SysTcpSocket();
        SysListen(free, 0);
        settings.port = SysLocalPort(free);
        SysCloseSocket(free);
        netLink.state = Starting;
        ServiceConnection();
        for (int probe = 0; probe < Probes; ++probe)
        {
            const SysSocket s = SysTcpSocket();
            const double ms = MillisecondsUntil(
                [&]
                {
                    if (SysConnectStep(s, {Loopback, settings.port}, 0) !=
                        SysConnectStatus::Connected)
                    {
                        return false;
                    }
                    shutdown(s, SHUT_WR);
                    return ClosedByHost(s);
                });
            SysCloseSocket(s);
            slowest = std::max(slowest, ms);
            total += ms;
            over50 += ms > 50.0 ? 1 : 0;
        }
        const SysSocket joiner = SysTcpSocket();
        bool named = false;
        player = MillisecondsUntil(
            [&]
            {
                if (!named && SysConnectStep(joiner, {Loopback, settings.port}, 0) ==
                                  SysConnectStatus::Connected)
                {
                    const MessageBuffer name = BuildTextMessage(PlayerNameMessage, "Bob");
                    named = SysSend(joiner, name.data(), MessageBytes).bytes == MessageBytes;
                }
                return screen.mode == Playing;
            });
        state.PauseTiming();
        CloseConnection();
        CloseGame();
        screen.mode = MainMenu;
        SysCloseSocket(joiner);
        state.ResumeTiming();
    }
    const double runs = static_cast<double>(state.iterations());
    state.counters["probe_mean_ms"] = total / (runs * Probes);
    state.counters["probe_slowest_ms"] = slowest;
    state.counters["probes_over_50ms"] = over50;
    state.counters["player_last_ms"] = player;
    delete messageLog;
    messageLog = nullptr;
}
BENCHMARK(BM_ProbesThenThePlayer)->Iterations(3)->Unit(benchmark::kMillisecond);

// What a step's check costs: the checksum of the match after it.
void BM_PositionChecksum(benchmark::State& state)
{
    CMatch match = CMatch::Starting(RedSide);
    match.Select(0);
    match.Step(NextRow);
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(match); // read afresh every round
        benchmark::DoNotOptimize(PositionChecksum(match));
    }
}
BENCHMARK(BM_PositionChecksum);
} // namespace

BENCHMARK_MAIN();
