// SPDX-License-Identifier: GPL-3.0-or-later
#include "net/ice_bridge.h"

#include "platform/sys_loopback.h"

#include <array>

// Carries bytes between a local TCP socket to the game and an ICE stream. An Open call first
// closes whatever was there and then keeps the stream's handle; after that Service, called once a
// frame, makes the local connection through ConnectGame and, once that exists and the stream is
// connected, moves bytes with Shuttle. The two ends differ only in how the local socket comes
// about: the host end dials the game, the joiner end accepts it. Once gameClosed is set, Service
// does nothing until Close or another Open resets it.
CIceBridge::~CIceBridge()
{
    Close();
}

bool CIceBridge::OpenHostEnd(SysIceHandle stream, uint16_t port)
{
    // Close has to come first, since it also zeroes ice and would wipe the handle stored next.
    Close();
    ice = stream;
    hostEnd = true;
    gamePort = port;
    return ice != 0 && port != 0;
}

bool CIceBridge::OpenJoinerEnd(SysIceHandle stream)
{
    Close();
    ice = stream;
    hostEnd = false;
    listener = SysListenOnLoopback();
    localPort = SysLocalPort(listener);
    return ice != 0 && listener != SysNoSocket;
}

void CIceBridge::Close()
{
    SysCloseSocket(listener);
    SysCloseSocket(game);
    listener = SysNoSocket;
    game = SysNoSocket;
    gameConnected = false;
    gameClosed = false;
    localPort = 0;
    toGame.clear();
    ice = 0;
}

void CIceBridge::ConnectGame()
{
    if (hostEnd)
    {
        // The stream is up: the host's game gets its joiner.
        if (SysIceCurrentState(ice) != SysIceState::Connected)
        {
            return;
        }
        if (game == SysNoSocket)
        {
            game = SysTcpSocket();
        }
        SysInetAddress to;
        SysParseDottedAddress("127.0.0.1", &to.address);
        to.port = gamePort;
        // A status other than these two keeps the socket, so the next frame's call carries on with
        // the same attempt.
        const SysConnectStatus status = SysConnectStep(game, to, 0);
        if (status == SysConnectStatus::Connected)
        {
            gameConnected = true;
        }
        else if (status == SysConnectStatus::Refused)
        {
            // The game does not listen yet: a fresh socket next frame.
            SysCloseSocket(game);
            game = SysNoSocket;
        }
        return;
    }
    const SysSocket joined = SysAccept(listener);
    if (joined != SysNoSocket)
    {
        game = joined;
        gameConnected = true;
        // One game per bridge: nobody else may join this stream.
        SysCloseSocket(listener);
        listener = SysNoSocket;
    }
}

void CIceBridge::Shuttle()
{
    std::array<uint8_t, 4096> buffer{};
    // The game's bytes go to the stream as they come.
    for (;;)
    {
        const SysIoResult got = SysReceive(game, buffer.data(), static_cast<int>(buffer.size()));
        if (got.status == SysIoStatus::Done)
        {
            SysIceSend(ice, buffer.data(), static_cast<size_t>(got.bytes));
            continue;
        }
        if (got.status == SysIoStatus::Closed || got.status == SysIoStatus::Failed)
        {
            gameClosed = true;
        }
        break;
    }
    const std::vector<uint8_t> arrived = SysIceReceive(ice);
    toGame.insert(toGame.end(), arrived.begin(), arrived.end());
    while (!toGame.empty())
    {
        const SysIoResult sent = SysSend(game, toGame.data(), static_cast<int>(toGame.size()));
        if (sent.status != SysIoStatus::Done)
        {
            break;
        }
        // A send may take only part: with 100 bytes waiting and 60 taken, the other 40 move to the
        // front, in order, for the next pass or, once the socket takes no more, a later frame.
        toGame.erase(toGame.begin(), toGame.begin() + sent.bytes);
    }
}

void CIceBridge::Service()
{
    if (ice == 0 || gameClosed)
    {
        return;
    }
    if (!gameConnected)
    {
        ConnectGame();
    }
    if (gameConnected && SysIceCurrentState(ice) == SysIceState::Connected)
    {
        Shuttle();
    }
}
