// SPDX-License-Identifier: GPL-3.0-or-later
// A valdoran_match_driver process started by a test, whose report is read
// without blocking the test's loop, so that the test can drive the road
// between the two games (an ICE stream, a bridge) while they play.
#pragma once

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

// A driver process whose report is read without blocking the test's loop.
struct CDriverProcess
{
    pid_t pid = -1;
    int output = -1;
    std::string report;
    int status = -1;
    bool done = false;

    CDriverProcess(const char* role, uint16_t port, const char* colour, const char* name)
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
    ~CDriverProcess()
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
    CDriverProcess(const CDriverProcess&) = delete;
    CDriverProcess& operator=(const CDriverProcess&) = delete;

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
