// SPDX-License-Identifier: GPL-3.0-or-later
// A whole match between two game processes whose only road is an ICE
// stream: the host's game listens as always, the joiner's game joins the
// bridge's loopback port, and the 72-byte protocol with its handshake,
// checksums and heartbeat runs unchanged over the stream. The two boards
// must agree at the end.
#include "driver_process.h"
#include "net/ice_bridge.h"
#include "platform/sys_ice.h"
#include "support/free_port.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include <unistd.h>

namespace
{
constexpr auto LongWait = std::chrono::seconds(120);
using Driver = CDriverProcess;
} // namespace

TEST(IceMatch, AWholeMatchRunsOverTheIceStreamWithBothBoardsEqual)
{
    // The two games' agents, as their lobbies would have paired them.
    const SysIceHandle hostIce = SysIceOpen(true, {});
    const SysIceHandle joinerIce = SysIceOpen(false, {});
    ASSERT_NE(hostIce, 0);
    ASSERT_NE(joinerIce, 0);
    const auto until = std::chrono::steady_clock::now() + LongWait;
    while (std::chrono::steady_clock::now() < until &&
           (SysIceLocalDescription(hostIce).empty() || SysIceLocalDescription(joinerIce).empty()))
    {
        SysIcePump();
    }
    ASSERT_TRUE(SysIceSetRemoteDescription(joinerIce, SysIceLocalDescription(hostIce)));
    ASSERT_TRUE(SysIceSetRemoteDescription(hostIce, SysIceLocalDescription(joinerIce)));

    const uint16_t gamePort = FreePort();
    CIceBridge hostEnd;
    CIceBridge joinerEnd;
    ASSERT_TRUE(hostEnd.OpenHostEnd(hostIce, gamePort));
    ASSERT_TRUE(joinerEnd.OpenJoinerEnd(joinerIce));
    {
        Driver joiner("join", joinerEnd.LocalPort(), "green", "Bob");
        Driver host("host", gamePort, "red", "Alice");
        bool ended = false;
        while (!ended && std::chrono::steady_clock::now() < until)
        {
            SysIcePump();
            hostEnd.Service();
            joinerEnd.Service();
            const bool hostDone = host.Step();
            const bool joinerDone = joiner.Step();
            ended = hostDone && joinerDone;
            if (!ended)
            {
                usleep(200);
            }
        }
        ASSERT_TRUE(ended);
        EXPECT_EQ(host.status, 0);
        EXPECT_EQ(joiner.status, 0);
        EXPECT_EQ(SysIceRoute(hostIce), "host");
        ASSERT_EQ(host.Board().size(), 72u);
        EXPECT_EQ(joiner.Board(), host.Board());
        EXPECT_TRUE(host.Says("winner 0")) << host.report;
        EXPECT_TRUE(joiner.Says("winner 0")) << joiner.report;
        EXPECT_TRUE(host.Says("disagreements 0")) << host.report;
    }
    hostEnd.Close();
    joinerEnd.Close();
    SysIceClose(hostIce);
    SysIceClose(joinerIce);
}
