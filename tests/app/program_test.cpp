// The program as a user starts it: a separate process.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace
{
struct ProgramRun
{
    int exitCode = -1;
    std::string errorOutput;
};

// Starts the program with DISPLAY set or removed; sends SIGTERM (which the
// window system turns into a close request) after `runMilliseconds` if > 0.
ProgramRun StartProgram(bool withDisplay, int runMilliseconds)
{
    int errPipe[2];
    EXPECT_EQ(pipe(errPipe), 0);
    const pid_t child = fork();
    if (child == 0)
    {
        dup2(errPipe[1], 2);
        close(errPipe[0]);
        if (!withDisplay)
        {
            unsetenv("DISPLAY");
            unsetenv("WAYLAND_DISPLAY");
        }
        execl(VALDORAN_PROGRAM, VALDORAN_PROGRAM, static_cast<char*>(nullptr));
        _exit(127);
    }
    close(errPipe[1]);
    if (runMilliseconds > 0)
    {
        usleep(static_cast<useconds_t>(runMilliseconds) * 1000);
        kill(child, SIGTERM);
    }
    ProgramRun run;
    char buffer[512];
    ssize_t got = 0;
    while ((got = read(errPipe[0], buffer, sizeof(buffer))) > 0)
    {
        run.errorOutput.append(buffer, static_cast<size_t>(got));
    }
    close(errPipe[0]);
    int status = 0;
    waitpid(child, &status, 0);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
    return run;
}
} // namespace

TEST(Program, WithoutDisplayReportsOnStandardErrorAndExitsOne)
{
    const ProgramRun run = StartProgram(false, 0);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.errorOutput.find("Initialization Failed"), std::string::npos) << run.errorOutput;
    EXPECT_NE(run.errorOutput.find("Could not register main window class."), std::string::npos);
}

TEST(Program, CloseRequestEndsWithExitCodeZero)
{
    if (std::getenv("DISPLAY") == nullptr)
    {
        GTEST_SKIP() << "needs a display";
    }
    const ProgramRun run = StartProgram(true, 1500);
    EXPECT_EQ(run.exitCode, 0) << run.errorOutput;
}
