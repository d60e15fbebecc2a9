// SPDX-License-Identifier: GPL-3.0-or-later
// The program as a user starts it: a separate process, its dialogs and window
// worked through the X server with xdotool.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

struct ProgramRun
{
    int exitCode = -1; // the negated signal when a signal ended it
    std::string errorOutput;

    // For a failed check: how the run ended and what it printed.
    std::string Describe() const
    {
        return "exit code " + std::to_string(exitCode) + ", standard error: \"" + errorOutput +
               "\"";
    }
};

struct ProgramOptions
{
    std::string program;
    bool withDisplay = true;
    std::string configHome;       // XDG_CONFIG_HOME of the run
    std::string dataHome;         // XDG_DATA_HOME of the run; empty: the test process's
    std::string workingDirectory; // empty: the test's own
    std::vector<std::string> arguments;
    std::vector<std::string> environment; // "NAME=value" in place of the test's own
};

class Program
{
  public:
    // Starts `options.program` with DISPLAY set or removed, in the working
    // folder asked for, with XDG_CONFIG_HOME pointing at `options.configHome`
    // so that no run reads or writes the user's own settings, and with GTK's
    // accessibility bridge off: a test display has no desktop session, and
    // the bridge's D-Bus calls at start-up can each wait D-Bus's 25 s timeout
    // before the first dialog shows. The environment and arguments are made
    // before fork, since the test process has driver threads by then and the
    // child may only make async-signal-safe calls until exec.
    //
    // The program starts as from a fresh shell, whatever earlier tests of
    // this process did: with no signal blocked and every signal at its
    // default action (a network test ignores SIGPIPE, and an ignored signal
    // stays ignored across exec), and with no descriptor beyond the three
    // standard ones (a socket or file that an earlier test left open without
    // close-on-exec would otherwise be inherited).
    explicit Program(const ProgramOptions& options)
    {
        if (options.withDisplay)
        {
            UsePrivateDisplay();
        }
        int errPipe[2];
        EXPECT_EQ(pipe2(errPipe, O_CLOEXEC), 0);
        std::vector<const char*> argv = {options.program.c_str()};
        for (const std::string& argument : options.arguments)
        {
            argv.push_back(argument.c_str());
        }
        argv.push_back(nullptr);
        const std::vector<std::string> environment = ChildEnvironment(options);
        std::vector<const char*> envp;
        for (const std::string& variable : environment)
        {
            envp.push_back(variable.c_str());
        }
        envp.push_back(nullptr);
        const char* const directory =
            options.workingDirectory.empty() ? nullptr : options.workingDirectory.c_str();
        child = fork();
        if (child == 0)
        {
            dup2(errPipe[1], 2); // the duplicate is kept across exec
            close_range(3, ~0U, 0);
            struct sigaction plain = {};
            plain.sa_handler = SIG_DFL;
            for (int signal = 1; signal < NSIG; ++signal)
            {
                sigaction(signal, &plain, nullptr); // refused for SIGKILL and SIGSTOP
            }
            sigset_t none;
            sigemptyset(&none);
            sigprocmask(SIG_SETMASK, &none, nullptr);
            if (directory != nullptr && chdir(directory) != 0)
            {
                _exit(126);
            }
            execve(argv[0], const_cast<char* const*>(argv.data()),
                   const_cast<char* const*>(envp.data()));
            _exit(127);
        }
        EXPECT_GT(child, 0) << "fork failed";
        close(errPipe[1]);
        errorPipe = errPipe[0];
    }

    // How long a wait for the program may last before it counts as failed.
    // It only bounds a program that never answers: every wait ends as soon
    // as what it waits for holds, and a sanitizer build on a busy machine
    // can take many seconds to show a window.
    static constexpr std::chrono::milliseconds Patience{120000};
    // A single look, no waiting.
    static constexpr std::chrono::milliseconds Once{0};

    // A shown window of this process whose title is exactly `title` (any
    // shown window of it when `title` is empty): its X window id, or empty
    // when none appeared within `patience`. The search is repeated, since
    // windows of other tests on the same display may vanish while it walks
    // the window tree. (xdotool cannot match the UTF-8 title that SDL gives
    // the main window: FindMainWindow finds that one.)
    std::string FindWindow(const std::string& title,
                           std::chrono::milliseconds patience = Patience) const
    {
        std::string search = "xdotool search --all --onlyvisible --pid " + std::to_string(child);
        if (!title.empty())
        {
            search += " --name '^" + title + "$'";
        }
        search += " 2>/dev/null";
        std::string found;
        WaitFor(
            [&]
            {
                found = Run(search);
                return !found.empty();
            },
            patience);
        return found.substr(0, found.find('\n'));
    }

    // The program's main window, told from its dialogs by the title
    // "Valdoran3D" (read with getwindowname, which takes the UTF-8 title that
    // a search by name cannot match): its X window id, or empty when it was
    // not shown within `patience`. With `windowClass` given, the window must
    // also be of that class.
    std::string FindMainWindow(std::chrono::milliseconds patience = Patience,
                               const std::string& windowClass = std::string()) const
    {
        std::string search = "xdotool search --all --onlyvisible --pid " + std::to_string(child);
        if (!windowClass.empty())
        {
            search += " --class '^" + windowClass + "$'";
        }
        search += " 2>/dev/null";
        std::string main;
        WaitFor(
            [&]
            {
                std::istringstream ids(Run(search));
                for (std::string id; std::getline(ids, id);)
                {
                    if (Run("xdotool getwindowname " + id + " 2>/dev/null") == "Valdoran3D\n")
                    {
                        main = id;
                        return true;
                    }
                }
                return false;
            },
            patience);
        return main;
    }

    // Gives the keyboard to the window titled `title` and presses `key` there,
    // the way a user would, until `done` holds. Other tests' windows on the
    // same display may take the keyboard in between, so a press that changed
    // nothing while the window stays is repeated; once the window has gone,
    // the wait is for `done` alone. False when the window never appeared or
    // `done` never held.
    bool PressKeyUntil(const std::string& title, const std::string& key,
                       const std::function<bool()>& done) const
    {
        return PressKeyIn([&](std::chrono::milliseconds patience)
                          { return FindWindow(title, patience); },
                          key, done);
    }

    // The same for the main window (FindMainWindow), which a search by
    // title cannot find.
    bool PressKeyInMainWindowUntil(const std::string& key, const std::function<bool()>& done) const
    {
        return PressKeyIn([&](std::chrono::milliseconds patience)
                          { return FindMainWindow(patience); },
                          key, done);
    }

    // Presses Enter in the display dialog until the dialog has gone and the
    // main window is shown; false when that never happened.
    bool ConfirmDisplayDialog() const
    {
        return PressKeyUntil("Valdoran", "Return", [&] { return !FindMainWindow(Once).empty(); });
    }

    // Whether `done` held within `patience`, checking every PollPause.
    static bool WaitFor(const std::function<bool()>& done,
                        std::chrono::milliseconds patience = Patience)
    {
        const auto deadline = std::chrono::steady_clock::now() + patience;
        for (;;)
        {
            if (done())
            {
                return true;
            }
            if (std::chrono::steady_clock::now() >= deadline)
            {
                return false;
            }
            usleep(PollPause);
        }
    }

    // Whether the program has ended; reaps it if so.
    bool Exited()
    {
        if (child <= 0)
        {
            return true; // it never started
        }
        if (!reaped)
        {
            reaped = waitpid(child, &status, WNOHANG) == child;
        }
        return reaped;
    }

    // Sends SIGTERM, which the program takes as a close request. Never to a
    // pid of -1 or 0, which would signal every process of the user or the
    // test's own group.
    void Terminate() const
    {
        if (child > 0)
        {
            kill(child, SIGTERM);
        }
    }

    // Points DISPLAY at an X server of this test process's own, started at
    // its first call (program_driver.cpp), so that the programs it starts
    // and the xdotool commands that work them share their display with no
    // other test process. Where no server can be started the display stays
    // the one the tests were given.
    static void UsePrivateDisplay();

    // Asks the window `id` to close as a window manager does when its close
    // box is clicked (a WM_DELETE_WINDOW message); false when the display or
    // the window could not be reached.
    static bool CloseWindow(const std::string& id); // program_driver.cpp

    // Ends the program at once with SIGKILL, as a crash or a power cut
    // would: it cleans nothing up. Never to a pid of -1 or 0.
    void Kill() const
    {
        if (child > 0)
        {
            kill(child, SIGKILL);
        }
    }

    // Whether the program has a handler for SIGTERM in place now, as the
    // kernel tells (SigCgt in /proc/PID/status): until then the signal would
    // end it, since nothing of the program runs yet.
    bool CatchesSigterm() const
    {
        std::ifstream status("/proc/" + std::to_string(child) + "/status");
        for (std::string line; std::getline(status, line);)
        {
            if (line.rfind("SigCgt:", 0) == 0)
            {
                const unsigned long long caught = std::stoull(line.substr(7), nullptr, 16);
                return (caught >> (SIGTERM - 1) & 1) != 0;
            }
        }
        return false;
    }

    // Waits until the program has ended, at most `patience`; whether it did.
    bool WaitUntilExited(std::chrono::milliseconds patience = Patience)
    {
        return WaitFor([&] { return Exited(); }, patience);
    }

    ProgramRun Finish()
    {
        ProgramRun run;
        char buffer[512];
        ssize_t got = 0;
        while ((got = read(errorPipe, buffer, sizeof(buffer))) > 0)
        {
            run.errorOutput.append(buffer, static_cast<size_t>(got));
        }
        close(errorPipe);
        if (!reaped && child > 0)
        {
            waitpid(child, &status, 0);
        }
        run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
        return run;
    }

  private:
    // PressKeyUntil in the window that `find` finds within the patience it
    // is given.
    bool PressKeyIn(const std::function<std::string(std::chrono::milliseconds)>& find,
                    const std::string& key, const std::function<bool()>& done) const
    {
        std::string id = find(Patience);
        if (id.empty())
        {
            return false;
        }
        const auto deadline = std::chrono::steady_clock::now() + Patience;
        while (std::chrono::steady_clock::now() < deadline)
        {
            Run("xdotool windowfocus --sync " + id + " key " + key + " 2>/dev/null");
            if (WaitFor(done, RepeatAfter))
            {
                return true;
            }
            id = find(Once);
            if (id.empty())
            {
                return WaitFor(done);
            }
        }
        return false;
    }

    static constexpr useconds_t PollPause = 50000; // microseconds
    // A press that has changed nothing after this long is repeated.
    static constexpr std::chrono::milliseconds RepeatAfter{3000};

  public:
    // The standard output of a shell command.
    static std::string Run(const std::string& command)
    {
        std::string output;
        FILE* pipe = popen(command.c_str(), "r");
        if (pipe == nullptr)
        {
            return output;
        }
        char buffer[256];
        size_t got = 0;
        while ((got = fread(buffer, 1, sizeof(buffer), pipe)) > 0)
        {
            output.append(buffer, got);
        }
        pclose(pipe);
        return output;
    }

  private:
    // The test process's environment with the run's own display, settings
    // folder, accessibility switch and the options' variables in place of
    // its.
    static std::vector<std::string> ChildEnvironment(const ProgramOptions& options)
    {
        const auto nameOf = [](const std::string& variable)
        { return variable.substr(0, variable.find('=')); };
        const auto replaced = [&](const std::string& variable)
        {
            const std::string name = nameOf(variable);
            for (const std::string& given : options.environment)
            {
                if (nameOf(given) == name)
                {
                    return true;
                }
            }
            return name == "XDG_CONFIG_HOME" || name == "NO_AT_BRIDGE" ||
                   (!options.dataHome.empty() && name == "XDG_DATA_HOME") ||
                   (!options.withDisplay && (name == "DISPLAY" || name == "WAYLAND_DISPLAY"));
        };
        std::vector<std::string> environment;
        for (char** variable = environ; *variable != nullptr; ++variable)
        {
            if (!replaced(*variable))
            {
                environment.emplace_back(*variable);
            }
        }
        environment.push_back("XDG_CONFIG_HOME=" + options.configHome);
        environment.push_back("NO_AT_BRIDGE=1");
        environment.insert(environment.end(), options.environment.begin(),
                           options.environment.end());
        if (!options.dataHome.empty())
        {
            environment.push_back("XDG_DATA_HOME=" + options.dataHome);
        }
        return environment;
    }

    pid_t child = -1;
    int errorPipe = -1;
    bool reaped = false;
    int status = 0;
};

// Dialogs are worked through the X server with xdotool, as a user would.
inline bool CanDriveDialogs()
{
    return std::getenv("DISPLAY") != nullptr &&
           std::system("xdotool version > /dev/null 2>&1") == 0;
}
