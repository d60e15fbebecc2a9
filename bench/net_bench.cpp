// Figures for the network path: building and reading a message, gathering
// messages from a stream, and one message there and back over loopback.
#include "net/message_stream.h"
#include "net/protocol.h"
#include "platform/sys_net.h"

#include <benchmark/benchmark.h>

#include <cstring>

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
} // namespace

BENCHMARK_MAIN();
