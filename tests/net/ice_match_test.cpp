// SPDX-License-Identifier: GPL-3.0-or-later
// A whole match between two game processes whose only road is an ICE
// stream: the host's game listens as always, the joiner's game joins the
// bridge's loopback port, and the 72-byte protocol with its handshake,
// checksums and heartbeat runs unchanged over the stream. The two boards
// must agree at the end.
#include "net/ice_bridge.h"
#include "platform/sys_ice.h"
#include "support/free_port.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace
{
constexpr auto LongWait = std::chrono::seconds(120);

// A driver process whose report is read without blocking the test's loop.
struct Driver
{
    pid_t pid = -1;
    int output = -1;
    std::string report;
    int status = -1;
    bool done = false;

    Driver(const char* role, uint16_t port, const char* colour, const char* name)
    {
        std::vector<std::string> words = {VALDORAN_MATCH_DRIVER, role, std::to_string(port), colour,
                                          name};
        int fds[2] = {-1, -1};
        if (pipe(fds) != 0)
        {
            return;
        }
        pid = fork();
        if (pid == 0)
        {
            dup2(fds[1], STDOUT_FILENO);
            close(fds[0]);
            close(fds[1]);
            std::vector<char*> argv;
            for (std::string& word : words)
            {
                argv.push_back(word.data());
            }
            argv.push_back(nullptr);
            execv(argv[0], argv.data());
            _exit(127);
        }
        close(fds[1]);
        output = fds[0];
        fcntl(output, F_SETFL, O_NONBLOCK);
    }
    ~Driver()
    {
        if (!done && pid > 0)
        {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
        if (output >= 0)
        {
            close(output);
        }
    }
    Driver(const Driver&) = delete;
    Driver& operator=(const Driver&) = delete;

    // Reads what is there; true once the process has ended and all is read.
    bool Step()
    {
        char buffer[4096];
        ssize_t got = 0;
        while ((got = read(output, buffer, sizeof buffer)) > 0)
        {
            report.append(buffer, static_cast<size_t>(got));
        }
        if (!done && got == 0 && waitpid(pid, &status, WNOHANG) == pid)
        {
            done = true;
        }
        return done;
    }

    std::vector<int> Board() const
    {
        std::istringstream lines(report);
        std::string line;
        std::vector<int> board;
        while (std::getline(lines, line))
        {
            std::istringstream words(line);
            std::string key;
            words >> key;
            int name = 0;
            while (key == "board" && words >> name)
            {
                board.push_back(name);
            }
        }
        return board;
    }
    bool Says(const std::string& line) const
    {
        return report.find("\n" + line + "\n") != std::string::npos ||
               report.rfind(line + "\n", 0) == 0;
    }
};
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
