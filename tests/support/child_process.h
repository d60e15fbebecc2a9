// SPDX-License-Identifier: GPL-3.0-or-later
// A program that a test runs beside itself (a server, a publisher), ended
// and collected by the test, so that nothing of it outlives the test.
#pragma once

#include <string>
#include <vector>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

// A program run beside the test until the object goes (or Stop): ended
// with SIGTERM and collected. With `firstLine`, the constructor returns
// once the program has written its first line, which it keeps.
class CChild
{
  public:
    explicit CChild(std::vector<std::string> words, bool firstLine = false)
    {
        int out[2] = {-1, -1};
        if (firstLine && pipe(out) != 0)
        {
            return;
        }
        pid = fork();
        if (pid == 0)
        {
            std::vector<char*> argv;
            for (std::string& word : words)
            {
                argv.push_back(word.data());
            }
            argv.push_back(nullptr);
            const int null = open("/dev/null", O_RDWR);
            dup2(null, 0);
            dup2(firstLine ? out[1] : null, 1);
            dup2(null, 2);
            execvp(argv[0], argv.data());
            _exit(127);
        }
        if (firstLine)
        {
            close(out[1]);
            char c = 0;
            while (read(out[0], &c, 1) == 1 && c != '\n')
            {
                line += c;
            }
            close(out[0]);
        }
    }
    ~CChild() { Stop(); }
    CChild(const CChild&) = delete;
    CChild& operator=(const CChild&) = delete;

    void Stop()
    {
        if (pid > 0)
        {
            kill(pid, SIGTERM);
            waitpid(pid, nullptr, 0);
            pid = -1;
        }
    }
    const std::string& Line() const { return line; }

  private:
    pid_t pid = -1;
    std::string line;
};
