// SPDX-License-Identifier: GPL-3.0-or-later
// Two instances of a network game as separate processes on loopback: the
// joiner starts first, the host after it; they play a scripted match to its
// end with chat lines both ways and must agree on the outcome, also when one
// of them is stopped for a while in the middle of the match.
#include "support/free_port.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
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
    int disagreements = -1;
    std::string names;
    std::vector<int> board;
    std::vector<std::string> chat;
    std::vector<std::string> record; // the match's record as this side writes it
    std::vector<std::string> log;

    int LogCount(const std::string& start) const
    {
        int count = 0;
        for (const std::string& line : log)
        {
            count += line.rfind(start, 0) == 0 ? 1 : 0;
        }
        return count;
    }
};

// A driver process with its standard output on a pipe, and a temporary
// folder of its own (TMPDIR), which Collect removes when the driver has
// ended: a driver killed on purpose cannot remove what it made there.
struct Driver
{
    pid_t pid = -1;
    FILE* output = nullptr;
    std::string temporary;
};

Driver Launch(const char* role, uint16_t port, const char* colour, const char* name,
              const std::vector<std::string>& options = {})
{
    std::vector<std::string> words = {VALDORAN_MATCH_DRIVER, role, std::to_string(port), colour,
                                      name};
    words.insert(words.end(), options.begin(), options.end());
    int fds[2] = {-1, -1};
    Driver driver;
    std::string folder =
        (std::filesystem::temp_directory_path() / "valdoran-driver-XXXXXX").string();
    if (mkdtemp(folder.data()) == nullptr || pipe(fds) != 0)
    {
        return driver;
    }
    driver.temporary = folder;
    // The environment is made before the fork: the child only runs the
    // driver.
    std::vector<std::string> variables;
    for (char** variable = environ; *variable != nullptr; ++variable)
    {
        if (std::string(*variable).rfind("TMPDIR=", 0) != 0)
        {
            variables.emplace_back(*variable);
        }
    }
    variables.push_back("TMPDIR=" + folder);
    std::vector<char*> argv;
    for (std::string& word : words)
    {
        argv.push_back(word.data());
    }
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (std::string& variable : variables)
    {
        envp.push_back(variable.data());
    }
    envp.push_back(nullptr);
    driver.pid = fork();
    if (driver.pid == 0)
    {
        dup2(fds[1], STDOUT_FILENO);
        close(fds[0]);
        close(fds[1]);
        execve(argv[0], argv.data(), envp.data());
        _exit(127);
    }
    close(fds[1]);
    driver.output = fdopen(fds[0], "r");
    return driver;
}

// Reads the driver's report up to its "playing" line, or to its end when the
// driver stops first; Collect reads the rest.
void WaitUntilPlaying(const Driver& driver)
{
    char line[256];
    while (std::fgets(line, sizeof line, driver.output) != nullptr)
    {
        if (std::string(line) == "playing\n")
        {
            return;
        }
    }
}

// Reads the driver's report to its end; the driver bounds its own run time.
Outcome Collect(const Driver& driver)
{
    Outcome outcome;
    std::string text;
    char buffer[4096];
    size_t got = 0;
    while ((got = fread(buffer, 1, sizeof(buffer), driver.output)) > 0)
    {
        text.append(buffer, got);
    }
    fclose(driver.output);
    int status = -1;
    waitpid(driver.pid, &status, 0);
    outcome.status = status;
    std::error_code ignored;
    std::filesystem::remove_all(driver.temporary, ignored);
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
        else if (key == "disagreements")
        {
            words >> outcome.disagreements;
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
        else if (key == "record")
        {
            outcome.record.push_back(line.size() > 7 ? line.substr(7) : std::string());
        }
        else if (key == "log")
        {
            outcome.log.push_back(line.substr(4));
        }
    }
    return outcome;
}

struct Options
{
    std::vector<std::string> host;
    std::vector<std::string> joiner;
};

// Runs a match; `meanwhile` gets both drivers while they play.
template <typename During>
void Play(const char* hostColour, const char* joinColour, Outcome* host, Outcome* joiner,
          const Options& options, During meanwhile)
{
    const uint16_t port = FreePort();
    const Driver joinDriver = Launch("join", port, joinColour, "Bob", options.joiner);
    const Driver hostDriver = Launch("host", port, hostColour, "Alice", options.host);
    ASSERT_NE(joinDriver.output, nullptr);
    ASSERT_NE(hostDriver.output, nullptr);
    meanwhile(hostDriver, joinDriver);
    *host = Collect(hostDriver);
    *joiner = Collect(joinDriver);
    // Both ended by themselves with success: neither crashed.
    ASSERT_EQ(host->status, 0);
    ASSERT_EQ(joiner->status, 0);
    ASSERT_EQ(host->board.size(), static_cast<size_t>(BoardSize));
    ASSERT_EQ(joiner->board.size(), static_cast<size_t>(BoardSize));
}

void Play(const char* hostColour, const char* joinColour, Outcome* host, Outcome* joiner,
          const Options& options = {})
{
    Play(hostColour, joinColour, host, joiner, options, [](const Driver&, const Driver&) {});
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

// Both chose the host's colour: the joiner takes the other one, the host's
// colour moves first, and the names stand on the sides they play.
TEST(TwoProcesses, BothOnOneColourAreSettledAndPlayOneBoard)
{
    struct Case
    {
        const char* colour;
        int first;         // the side to move first: the host's
        int winner;        // as the script plays it with that side first
        const char* names; // red's and green's
    };
    const Case cases[] = {{"red", 0, 0, "Alice|Bob"}, {"green", 1, 1, "Bob|Alice"}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.colour);
        Outcome host;
        Outcome joiner;
        Play(c.colour, c.colour, &host, &joiner);
        EXPECT_EQ(host.first, c.first);
        EXPECT_EQ(joiner.first, c.first);
        EXPECT_EQ(host.winner, c.winner);
        EXPECT_EQ(joiner.winner, host.winner);
        EXPECT_EQ(joiner.board, host.board);
        EXPECT_EQ(host.names, c.names);
        EXPECT_EQ(joiner.names, host.names);
        EXPECT_EQ(host.chat, ExpectedChat);
        EXPECT_EQ(joiner.chat, ExpectedChat);
    }
}

// A joiner that speaks only the plain protocol and chose red like the host:
// nothing settles the colours, and each side sees its own pieces as red.
TEST(TwoProcesses, PlainJoinerOnTheHostsColourSeesTheSameMatchFromTheOtherEnd)
{
    Outcome host;
    Outcome joiner;
    Play("red", "red", &host, &joiner, {{}, {"plain"}});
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

TEST(TwoProcesses, PlainHostPlaysAWholeMatchWithUs)
{
    Outcome host;
    Outcome joiner;
    Play("red", "green", &host, &joiner, {{"plain"}, {}});
    EXPECT_EQ(host.winner, 0);
    EXPECT_EQ(joiner.board, host.board);
    EXPECT_EQ(joiner.chat, ExpectedChat);
}

// One side's board is spoilt before its first move (a die of the other side
// a square off): the next checked move shows it, the host's position settles
// both boards, and the match is played to its end with equal boards.
TEST(TwoProcesses, ASpoiltBoardIsFoundAndHealedOnEitherSide)
{
    for (const bool joinerSpoils : {true, false})
    {
        SCOPED_TRACE(joinerSpoils ? "joiner spoils" : "host spoils");
        Outcome host;
        Outcome joiner;
        const std::vector<std::string> spoil = {"spoil"};
        Play("red", "green", &host, &joiner,
             joinerSpoils ? Options{{}, spoil} : Options{spoil, {}});
        EXPECT_GE(host.disagreements + joiner.disagreements, 1);
        EXPECT_EQ(host.winner, 0);
        EXPECT_EQ(joiner.winner, host.winner);
        EXPECT_EQ(joiner.board, host.board);
    }
}

// A process stopped for 20 s (a suspended machine) is timed out by the other
// after 10 s of silence; once it runs again the two find each other and the
// match goes on from the host's position to its end.
TEST(TwoProcesses, PeerStoppedForTwentySecondsComesBackAndTheMatchEnds)
{
    for (const bool stopJoiner : {true, false})
    {
        SCOPED_TRACE(stopJoiner ? "joiner stopped" : "host stopped");
        Outcome host;
        Outcome joiner;
        Play("red", "green", &host, &joiner, {{"slow"}, {"slow"}},
             [stopJoiner](const Driver& hostDriver, const Driver& joinDriver)
             {
                 // Stopped only once the match is under way on both sides: a
                 // process stopped while it still starts (slow on a busy
                 // machine) is a peer lost before the match, which falls back.
                 WaitUntilPlaying(hostDriver);
                 WaitUntilPlaying(joinDriver);
                 const pid_t stopped = stopJoiner ? joinDriver.pid : hostDriver.pid;
                 std::this_thread::sleep_for(std::chrono::seconds(1));
                 kill(stopped, SIGSTOP);
                 std::this_thread::sleep_for(std::chrono::seconds(20));
                 kill(stopped, SIGCONT);
             });
        EXPECT_EQ(host.winner, 0);
        EXPECT_EQ(joiner.winner, host.winner);
        EXPECT_EQ(joiner.board, host.board);
    }
}

// The joiner's program is killed in the middle of the match and Bob starts
// it again: the new run joins with the same name during the host's
// countdown, takes the host's position and plays the match to its end.
// Before it, a stranger who tries to join is refused once, with one line on
// each side, and stops trying.
TEST(TwoProcesses, AJoinerRestartedDuringTheCountdownResumesAndAStrangerIsRefusedOnce)
{
    const uint16_t port = FreePort();
    const std::vector<std::string> slow = {"slow"};
    const Driver firstJoiner = Launch("join", port, "green", "Bob", slow);
    const Driver hostDriver = Launch("host", port, "red", "Alice", slow);
    ASSERT_NE(firstJoiner.output, nullptr);
    ASSERT_NE(hostDriver.output, nullptr);
    WaitUntilPlaying(hostDriver);
    WaitUntilPlaying(firstJoiner);
    std::this_thread::sleep_for(std::chrono::seconds(1));
    kill(firstJoiner.pid, SIGKILL);
    const Outcome killed = Collect(firstJoiner);
    EXPECT_TRUE(WIFSIGNALED(killed.status));

    const Outcome stranger = Collect(Launch("join", port, "green", "Carol"));
    EXPECT_NE(stranger.status, 0); // it played nothing
    EXPECT_EQ(stranger.LogCount("The game at 127.0.0.1:" + std::to_string(port) +
                                " closed the connection before the game started"),
              1);
    EXPECT_EQ(stranger.LogCount("Waiting for host 127.0.0.1"), 0); // nor tried again

    const Driver secondJoiner = Launch("join", port, "green", "Bob", slow);
    const Outcome host = Collect(hostDriver);
    const Outcome joiner = Collect(secondJoiner);
    ASSERT_EQ(host.status, 0);
    ASSERT_EQ(joiner.status, 0);
    EXPECT_EQ(host.LogCount("Refused a connection from Carol"), 1);
    EXPECT_EQ(host.LogCount("Bob is back: the match goes on"), 1);
    EXPECT_EQ(joiner.LogCount("Alice's match goes on: taking the host's position"), 1);
    EXPECT_EQ(joiner.LogCount("Took the host's position"), 1);
    EXPECT_GE(host.winner, 0);
    EXPECT_EQ(joiner.winner, host.winner);
    EXPECT_EQ(joiner.board, host.board);
    EXPECT_EQ(host.names, "Alice|Bob");
    EXPECT_EQ(joiner.names, host.names);
}

// A take back asked and accepted, a draw offered and declined, over real
// sockets: both boards stay equal by the checksums (no disagreement), and
// both sides write the same record, the first two moves gone, apart from
// the date each machine's own clock gave the match's start.
TEST(TwoProcesses, ATakeBackAcceptedAndADrawDeclinedKeepBothSidesOnOneRecord)
{
    Outcome host;
    Outcome joiner;
    Play("red", "green", &host, &joiner, {{"agree"}, {"agree"}});
    EXPECT_EQ(host.disagreements, 0);
    EXPECT_EQ(joiner.disagreements, 0);
    EXPECT_EQ(host.LogCount("Bob accepted"), 1);
    EXPECT_EQ(joiner.LogCount("Alice asks to take back a move"), 1);
    EXPECT_EQ(host.LogCount("Bob offers a draw"), 1);
    EXPECT_EQ(joiner.LogCount("Alice declined"), 1);
    EXPECT_EQ(host.winner, 0);
    EXPECT_EQ(joiner.board, host.board);
    const auto withoutDate = [](std::vector<std::string> lines)
    {
        lines.erase(std::remove_if(lines.begin(), lines.end(),
                                   [](const std::string& line) { return line.rfind("Date: ", 0) == 0; }),
                    lines.end());
        return lines;
    };
    ASSERT_GT(host.record.size(), 12u);
    EXPECT_EQ(withoutDate(joiner.record), withoutDate(host.record));
    const std::vector<std::string> header = withoutDate(host.record);
    EXPECT_EQ(header[2], "Red: Alice");
    EXPECT_EQ(header[4], "Green: Bob");
    EXPECT_EQ(header[7], "Result: Red won");
    EXPECT_EQ(header[8], "Ended: Key taken");
    // The dice moves were taken back: every move left is a key's.
    for (size_t line = 10; line < header.size(); ++line)
    {
        EXPECT_EQ(header[line][1], 'K') << header[line];
    }
}
