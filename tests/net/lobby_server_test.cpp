// SPDX-License-Identifier: GPL-3.0-or-later
// The servers a player can run: scripts/lobby-server.sh starts Prosody and
// coturn from data/server/ on loopback ports of the test's choosing, each
// answers as it should (the lobby asks for TLS before anything else, STUN
// tells a client its address), and both are gone once the script stops.
#include "support/child_process.h"
#include "support/free_port.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <cstring>
#include <string>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace
{
constexpr int LongWaitMilliseconds = 30000;

sockaddr_in Loopback(uint16_t port)
{
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return address;
}

// What the lobby answers a client's opening stream, up to its features;
// empty when it cannot be reached.
std::string OpenXmppStream(uint16_t port)
{
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    const sockaddr_in address = Loopback(port);
    std::string answer;
    if (connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0)
    {
        const std::string open = "<?xml version='1.0'?><stream:stream to='localhost' "
                                 "xmlns='jabber:client' "
                                 "xmlns:stream='http://etherx.jabber.org/streams' version='1.0'>";
        send(fd, open.data(), open.size(), MSG_NOSIGNAL);
        pollfd wait = {fd, POLLIN, 0};
        char buffer[4096];
        while (answer.find("</stream:features>") == std::string::npos &&
               poll(&wait, 1, LongWaitMilliseconds) == 1)
        {
            const ssize_t got = recv(fd, buffer, sizeof buffer, 0);
            if (got <= 0)
            {
                break;
            }
            answer.append(buffer, static_cast<size_t>(got));
        }
    }
    close(fd);
    return answer;
}

// A STUN binding request (RFC 5389) to the port; true when a binding
// success for the same transaction comes back.
bool StunBinding(uint16_t port)
{
    const int fd = socket(AF_INET, SOCK_DGRAM, 0);
    std::array<uint8_t, 20> request = {0x00, 0x01, 0x00, 0x00, 0x21, 0x12, 0xA4, 0x42};
    for (size_t i = 8; i < request.size(); ++i)
    {
        request[i] = static_cast<uint8_t>(i * 7);
    }
    const sockaddr_in address = Loopback(port);
    sendto(fd, request.data(), request.size(), 0, reinterpret_cast<const sockaddr*>(&address),
           sizeof address);
    pollfd wait = {fd, POLLIN, 0};
    std::array<uint8_t, 512> answer{};
    ssize_t got = 0;
    if (poll(&wait, 1, LongWaitMilliseconds) == 1)
    {
        got = recv(fd, answer.data(), answer.size(), 0);
    }
    close(fd);
    return got >= 20 && answer[0] == 0x01 && answer[1] == 0x01 &&
           std::memcmp(answer.data() + 4, request.data() + 4, 16) == 0;
}

bool TcpListens(uint16_t port)
{
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    const sockaddr_in address = Loopback(port);
    const bool connected =
        connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    close(fd);
    return connected;
}
} // namespace

TEST(LobbyServer, TheScriptStartsTheLobbyAndTurnAndStopsThem)
{
    if (std::system("command -v prosody turnserver > /dev/null") != 0)
    {
        GTEST_SKIP() << "needs prosody and coturn (scripts/test-packages.txt)";
    }
    CTempDir dir;
    const uint16_t xmppPort = FreePort();
    uint16_t turnPort = FreePort(); // free for TCP; coturn takes it for UDP too
    while (turnPort == xmppPort)
    {
        turnPort = FreePort();
    }
    setenv("XMPP_PORT", std::to_string(xmppPort).c_str(), 1);
    setenv("TURN_PORT", std::to_string(turnPort).c_str(), 1);
    CChild servers({"bash", VALDORAN_LOBBY_SERVER, "run", dir.Path("run")}, true);
    unsetenv("XMPP_PORT");
    unsetenv("TURN_PORT");
    ASSERT_EQ(servers.Line(), "ready");

    // The lobby offers nothing but STARTTLS before encryption.
    const std::string features = OpenXmppStream(xmppPort);
    EXPECT_NE(features.find("<starttls"), std::string::npos) << features;
    EXPECT_NE(features.find("<required"), std::string::npos) << features;
    EXPECT_EQ(features.find("<mechanisms"), std::string::npos) << features;
    EXPECT_TRUE(StunBinding(turnPort));

    servers.Stop();
    EXPECT_FALSE(TcpListens(xmppPort));
}
