// Two instances of a network game as separate processes on loopback: the
// joiner starts first, the host after it; they play a scripted match to its
// end with chat lines both ways and must agree on the outcome.
#include "platform/sys_net.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

namespace
{
constexpr int BoardSize = 72;
constexpr int MirrorSum = 280;

struct Outcome
{
    int status = -1;
    int winner = -2;
    int first = -1;
    std::string names;
    std::vector<int> board;
    std::vector<std::string> chat;
};

uint16_t FreePort()
{
    const SysSocket probe = SysTcpSocket();
    SysListen(probe, 0);
    const uint16_t port = SysLocalPort(probe);
    SysCloseSocket(probe);
    return port;
}

FILE* Launch(const char* role, uint16_t port, const char* colour, const char* name)
{
    const std::string command = std::string(VALDORAN_MATCH_DRIVER) + " " + role + " " +
                                std::to_string(port) + " " + colour + " " + name;
    return popen(command.c_str(), "r");
}

// Reads the driver's report to its end; the driver bounds its own run time.
Outcome Collect(FILE* pipe)
{
    Outcome outcome;
    std::string text;
    char buffer[4096];
    size_t got = 0;
    while ((got = fread(buffer, 1, sizeof(buffer), pipe)) > 0)
    {
        text.append(buffer, got);
    }
    outcome.status = pclose(pipe);
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line))
    {
        std::istringstream words(line);
        std::string key;
        words >> key;
        if (key == "winner")
        {
            words >> outcome.winner;
        }
        else if (key == "first")
        {
            words >> outcome.first;
        }
        else if (key == "names")
        {
            words >> outcome.names;
        }
        else if (key == "board")
        {
            int name = 0;
            while (words >> name)
            {
                outcome.board.push_back(name);
            }
        }
        else if (key == "chat")
        {
            outcome.chat.push_back(line.substr(5));
        }
    }
    return outcome;
}

void Play(const char* hostColour, const char* joinColour, Outcome* host, Outcome* joiner)
{
    const uint16_t port = FreePort();
    FILE* const joinPipe = Launch("join", port, joinColour, "Bob");
    FILE* const hostPipe = Launch("host", port, hostColour, "Alice");
    ASSERT_NE(joinPipe, nullptr);
    ASSERT_NE(hostPipe, nullptr);
    *host = Collect(hostPipe);
    *joiner = Collect(joinPipe);
    ASSERT_EQ(host->status, 0);
    ASSERT_EQ(joiner->status, 0);
    ASSERT_EQ(host->board.size(), static_cast<size_t>(BoardSize));
    ASSERT_EQ(joiner->board.size(), static_cast<size_t>(BoardSize));
}

const std::vector<std::string> ExpectedChat = {"[Alice] hello", "[Bob] hi there", "[Alice] gg",
                                               "[Bob] gg"};
} // namespace

TEST(TwoProcesses, HostRedAndJoinerGreenPlayAMatchToTheEnd)
{
    Outcome host;
    Outcome joiner;
    Play("red", "green", &host, &joiner);
    EXPECT_EQ(host.winner, 0); // the script lets red take green's key
    EXPECT_EQ(joiner.winner, host.winner);
    EXPECT_EQ(joiner.board, host.board);
    EXPECT_EQ(host.names, "Alice|Bob");
    EXPECT_EQ(joiner.names, host.names);
    EXPECT_EQ(host.chat, ExpectedChat);
    EXPECT_EQ(joiner.chat, ExpectedChat);
}

TEST(TwoProcesses, BothChoseRedAndSeeTheSameMatchFromOppositeEnds)
{
    Outcome host;
    Outcome joiner;
    Play("red", "red", &host, &joiner);
    EXPECT_EQ(host.first, 0);
    EXPECT_EQ(joiner.first, 1); // the host, green on the joiner's board, moves first
    EXPECT_EQ(host.winner, 0);
    EXPECT_EQ(joiner.winner, 1);
    for (int s = 0; s < BoardSize; ++s)
    {
        const int name = host.board[static_cast<size_t>(s)];
        const int seen = name == 0 ? 0 : MirrorSum - name;
        EXPECT_EQ(joiner.board[static_cast<size_t>(BoardSize - 1 - s)], seen) << "square " << s;
    }
    EXPECT_EQ(host.names, "Alice|Bob");
    EXPECT_EQ(joiner.names, "Bob|Alice");
    EXPECT_EQ(host.chat, ExpectedChat);
    EXPECT_EQ(joiner.chat, ExpectedChat);
}
