// SPDX-License-Identifier: GPL-3.0-or-later
// A reliable byte stream between two games through home routers: ICE on
// libnice in its reliable mode (a TCP-like stream over UDP), with host
// candidates, server-reflexive ones from a STUN server and relayed ones from
// a TURN server. The two sides swap their descriptions (credentials and
// candidates, as SDP text) by any other road, e.g. the lobby; then ICE finds
// the best route, directly when the routers let it and through the relay
// when they do not. Driven from the frame loop, without a thread of its own.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct SysIceServers
{
    std::string stunAddress; // numeric IPv4; empty: no STUN
    uint16_t stunPort = 3478;
    std::string turnAddress; // numeric IPv4; empty: no relay
    uint16_t turnPort = 3478;
    std::string turnUser;
    std::string turnPassword;
    bool relayOnly = false; // only relayed candidates (a test, or privacy)
};

enum class SysIceState
{
    Gathering, // finding this side's candidates
    Checking,  // waiting for the other side's description, or checking pairs
    Connected, // the stream carries bytes
    Failed,
};

using SysIceHandle = int32_t; // 0 is none

// Starts gathering candidates; the controlling side is the one that
// invited. 0 when the agent cannot be made.
SysIceHandle SysIceOpen(bool controlling, const SysIceServers& servers);
void SysIceClose(SysIceHandle handle);

// Runs the network work of every agent that is ready, without waiting.
void SysIcePump();

SysIceState SysIceCurrentState(SysIceHandle handle);

// This side's description once gathering is over (empty before).
std::string SysIceLocalDescription(SysIceHandle handle);
// The other side's description; false when it holds no usable candidate.
bool SysIceSetRemoteDescription(SysIceHandle handle, const std::string& description);

// The connected route: "host", "srflx" (through a router's mapping),
// "prflx" or "relay"; empty while not connected.
std::string SysIceRoute(SysIceHandle handle);

// Queues bytes for the other side (sent as the stream allows); false when
// the stream is not connected.
bool SysIceSend(SysIceHandle handle, const uint8_t* bytes, size_t count);
// The bytes that arrived since the last call.
std::vector<uint8_t> SysIceReceive(SysIceHandle handle);

// Time-limited TURN credentials from a TURN server's shared secret (the
// REST form coturn's use-auth-secret takes): the user "EXPIRY:name" and the
// password, the base64 of the HMAC-SHA1 of the user under the secret.
void SysIceTurnCredentials(const std::string& secret, const std::string& name, int64_t expiresAt,
                           std::string* user, std::string* password);
