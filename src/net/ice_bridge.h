// SPDX-License-Identifier: GPL-3.0-or-later
// Hands the ICE stream between two games (platform/sys_ice.h) to the game's
// own network code, which then runs over it unchanged: the 72-byte
// messages, the handshake, the checksums, the heartbeat and the reconnect
// see a TCP connection as always. At the host the bridge connects to the
// game's listening port on this machine; at the joiner it listens on a
// loopback port of its own, which the game joins. Bytes go through as they
// come, in both directions; the bridge reads none of them.
#pragma once

#include "platform/sys_ice.h"
#include "platform/sys_net.h"

#include <cstdint>
#include <vector>

class CIceBridge
{
  public:
    CIceBridge() = default;
    ~CIceBridge();
    CIceBridge(const CIceBridge&) = delete;
    CIceBridge& operator=(const CIceBridge&) = delete;

    // The host's end: once the stream is connected, connects to the game
    // listening on `gamePort` on this machine.
    bool OpenHostEnd(SysIceHandle ice, uint16_t gamePort);
    // The joiner's end: listens on loopback; the game joins 127.0.0.1 at
    // LocalPort(). The first connection is taken, later ones are refused.
    bool OpenJoinerEnd(SysIceHandle ice);
    uint16_t LocalPort() const { return localPort; }

    // Moves what is waiting, both ways; call once a frame after SysIcePump.
    void Service();
    // Closes the local sockets (the ICE stream is its owner's).
    void Close();

    // Whether the game's side of the bridge is connected.
    bool GameConnected() const { return game != SysNoSocket && gameConnected; }
    // Whether the game closed its side (the bridge then closes too).
    bool GameClosed() const { return gameClosed; }

  private:
    void ConnectGame();
    void Shuttle();

    SysIceHandle ice = 0;
    bool hostEnd = false;
    uint16_t gamePort = 0;
    SysSocket listener = SysNoSocket;
    SysSocket game = SysNoSocket;
    bool gameConnected = false;
    bool gameClosed = false;
    uint16_t localPort = 0;
    std::vector<uint8_t> toGame; // from the stream, waiting for the game's socket
};
