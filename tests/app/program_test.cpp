// SPDX-License-Identifier: GPL-3.0-or-later
// The program as a user starts it: a separate process.
#include "support/free_port.h"
#include "support/program_driver.h"
#include "support/temp_dir.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <utility>

namespace
{
ProgramOptions BuiltProgram(const CTempDir& scratch, bool withDisplay)
{
    ProgramOptions options;
    options.program = VALDORAN_PROGRAM;
    options.withDisplay = withDisplay;
    options.configHome = scratch.Path("config");
    return options;
}
} // namespace

TEST(Program, WithoutDisplayReportsOnStandardErrorAndExitsOne)
{
    CTempDir scratch;
    Program program(BuiltProgram(scratch, false));
    const ProgramRun run = program.Finish();
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.errorOutput.find("Initialization Failed"), std::string::npos) << run.errorOutput;
    EXPECT_NE(run.errorOutput.find("Could not register main window class."), std::string::npos);
}

TEST(Program, EscapeInTheDisplayDialogEndsWithExitCodeZeroBeforeAnyWindow)
{
    if (!CanDriveDialogs())
    {
        GTEST_SKIP() << "needs a display and xdotool";
    }
    CTempDir scratch;
    Program program(BuiltProgram(scratch, true));
    const bool ended =
        program.PressKeyUntil("Valdoran", "Escape", [&] { return program.Exited(); });
    if (!ended)
    {
        program.Terminate();
    }
    const ProgramRun run = program.Finish();
    ASSERT_TRUE(ended) << "no display dialog, or Escape did not end the program; "
                       << run.Describe();
    EXPECT_EQ(run.exitCode, 0) << run.errorOutput;
}

TEST(Program, EnterInTheDisplayDialogOpensTheWindowAndACloseRequestEndsWithZero)
{
    if (!CanDriveDialogs())
    {
        GTEST_SKIP() << "needs a display and xdotool";
    }
    CTempDir scratch;
    Program program(BuiltProgram(scratch, true));
    const bool windowShown = program.ConfirmDisplayDialog();
    program.Terminate();
    const ProgramRun run = program.Finish();
    ASSERT_TRUE(windowShown) << "no display dialog, or Enter did not open the window; "
                             << run.Describe();
    EXPECT_EQ(run.exitCode, 0) << run.errorOutput;
}

TEST(Program, CommandLineHelpVersionAndABadOption)
{
    struct Case
    {
        std::vector<std::string> arguments;
        int exitCode;
        const char* errorText; // on standard error
    };
    const Case cases[] = {
        {{"--help"}, 0, ""},
        {{"--version"}, 0, ""},
        {{"--frobnicate"}, 2, "Usage: valdoran3d"},
        {{"--resolution", "640x480"}, 2, "--resolution"},
    };
    for (const Case& c : cases)
    {
        CTempDir scratch;
        ProgramOptions options = BuiltProgram(scratch, false);
        options.arguments = c.arguments;
        Program program(options);
        const ProgramRun run = program.Finish();
        EXPECT_EQ(run.exitCode, c.exitCode) << c.arguments[0] << run.errorOutput;
        EXPECT_NE(run.errorOutput.find(c.errorText), std::string::npos) << run.errorOutput;
        if (c.exitCode == 0)
        {
            EXPECT_TRUE(run.errorOutput.empty()) << run.errorOutput;
        }
    }
}

TEST(Program, DontAskAgainSkipsTheDisplayDialogAndSettingsBringsItBack)
{
    if (!CanDriveDialogs())
    {
        GTEST_SKIP() << "needs a display and xdotool";
    }
    CTempDir scratch;
    std::filesystem::create_directories(scratch.Path("config/valdoran3d"));
    std::ofstream(scratch.Path("config/valdoran3d/settings.ini"))
        << "ask_display_settings = false\nred_name = Remembered\n";

    {
        Program program(BuiltProgram(scratch, true));
        const std::string window = program.FindMainWindow();
        const bool dialogShown = !program.FindWindow("Valdoran", 1).empty();
        program.Terminate();
        const ProgramRun run = program.Finish();
        ASSERT_FALSE(window.empty()) << "the main window did not open; " << run.Describe();
        EXPECT_FALSE(dialogShown);
        EXPECT_EQ(run.exitCode, 0) << run.errorOutput;
    }
    {
        ProgramOptions options = BuiltProgram(scratch, true);
        options.arguments = {"--settings"};
        Program program(options);
        const bool ended =
            program.PressKeyUntil("Valdoran", "Escape", [&] { return program.Exited(); });
        if (!ended)
        {
            program.Terminate();
        }
        const ProgramRun run = program.Finish();
        ASSERT_TRUE(ended) << "--settings did not show the display dialog; " << run.Describe();
        EXPECT_EQ(run.exitCode, 0) << run.errorOutput;
    }
    // Both runs kept what the file held.
    std::ifstream in(scratch.Path("config/valdoran3d/settings.ini"));
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_NE(text.str().find("ask_display_settings = false"), std::string::npos) << text.str();
    EXPECT_NE(text.str().find("red_name = Remembered"), std::string::npos) << text.str();
}

TEST(Program, ChoicesAreRememberedFromOneStartToTheNext)
{
    if (!CanDriveDialogs())
    {
        GTEST_SKIP() << "needs a display and xdotool";
    }
    CTempDir scratch;
    {
        ProgramOptions options = BuiltProgram(scratch, true);
        options.arguments = {"--resolution", "1024x768", "--name", "Saved"};
        Program program(options);
        const bool windowShown = program.ConfirmDisplayDialog();
        program.Terminate();
        const ProgramRun run = program.Finish();
        ASSERT_TRUE(windowShown) << run.Describe();
        EXPECT_EQ(run.exitCode, 0) << run.errorOutput;
    }
    // The second start offers the remembered resolution, and OK opens it.
    Program program(BuiltProgram(scratch, true));
    const bool windowShown = program.ConfirmDisplayDialog();
    const std::string geometry =
        windowShown ? Program::Run("xdotool getwindowgeometry " + program.FindMainWindow())
                    : std::string();
    program.Terminate();
    const ProgramRun run = program.Finish();
    ASSERT_TRUE(windowShown) << run.Describe();
    EXPECT_NE(geometry.find("1024x768"), std::string::npos) << geometry;
    EXPECT_EQ(run.exitCode, 0) << run.errorOutput;
    std::ifstream in(scratch.Path("config/valdoran3d/settings.ini"));
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_NE(text.str().find("red_name = Saved"), std::string::npos) << text.str();
}

TEST(Program, HostAndJoinOnTheCommandLineStartTheirNetworkGameAtOnce)
{
    if (!CanDriveDialogs())
    {
        GTEST_SKIP() << "needs a display and xdotool";
    }
    CTempDir scratch;
    // Neither asks for the display; the joiner remembers playing green.
    for (const auto& [folder, lines] : {std::pair<std::string, std::string>{"host", ""},
                                        {"join", "network_game = true\nlocal_colour = green\n"}})
    {
        std::filesystem::create_directories(scratch.Path(folder + "/valdoran3d"));
        std::ofstream(scratch.Path(folder + "/valdoran3d/settings.ini"))
            << "ask_display_settings = false\n"
            << lines;
    }
    const std::string port = std::to_string(FreePort());
    ProgramOptions hostOptions = BuiltProgram(scratch, true);
    hostOptions.configHome = scratch.Path("host");
    hostOptions.arguments = {"--host", port, "--name", "Hoster", "--log-file", "host.log"};
    hostOptions.workingDirectory = scratch.Path("");
    ProgramOptions joinOptions = hostOptions;
    joinOptions.configHome = scratch.Path("join");
    joinOptions.arguments = {"--join", "127.0.0.1:" + port, "--name",
                             "Joiner", "--log-file",        "join.log"};

    Program host(hostOptions);
    Program joiner(joinOptions);
    const auto started = [&](const std::string& log)
    {
        std::ifstream in(scratch.Path(log));
        std::stringstream text;
        text << in.rdbuf();
        return text.str().find("Starting game") != std::string::npos;
    };
    const bool bothStarted =
        Program::WaitFor([&] { return started("host.log") && started("join.log"); });
    host.Terminate();
    joiner.Terminate();
    const ProgramRun hostRun = host.Finish();
    const ProgramRun joinRun = joiner.Finish();
    EXPECT_TRUE(bothStarted) << "the two instances did not start their match";
    EXPECT_EQ(hostRun.exitCode, 0) << hostRun.errorOutput;
    EXPECT_EQ(joinRun.exitCode, 0) << joinRun.errorOutput;
}

namespace
{
// The whole text of a file; empty when there is none yet.
std::string FileText(const std::string& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}
} // namespace

// Full screen at 1024 x 768 on a display that has only its desktop's mode
// (Xvfb's one): the window covers the desktop, the picture is drawn at
// 1024 x 768 and scaled to fit, and a click on "Two players here" where the
// scaled picture shows it starts the game. Unscaled, the same window point
// would lie beside the menu's panel.
TEST(Program, FullScreenAtASizeTheDisplayLacksScalesThePictureAndTheClicks)
{
    if (!CanDriveDialogs())
    {
        GTEST_SKIP() << "needs a display and xdotool";
    }
    CTempDir scratch;
    std::filesystem::create_directories(scratch.Path("config/valdoran3d"));
    std::ofstream(scratch.Path("config/valdoran3d/settings.ini"))
        << "ask_display_settings = false\n";
    ProgramOptions options = BuiltProgram(scratch, true);
    options.arguments = {"--fullscreen", "--resolution", "1024x768", "--log-file", "run.log"};
    options.workingDirectory = scratch.Path("");
    const std::string log = scratch.Path("run.log");
    Program program(options);
    const std::string window = program.FindMainWindow();
    const bool scaledLine =
        Program::WaitFor([&] { return FileText(log).find("scaled to fit") != std::string::npos; });
    // The window's size as the X server has it.
    int windowWidth = 0;
    int windowHeight = 0;
    if (!window.empty())
    {
        std::istringstream shell(Program::Run("xdotool getwindowgeometry --shell " + window));
        for (std::string line; std::getline(shell, line);)
        {
            if (line.rfind("WIDTH=", 0) == 0)
            {
                windowWidth = std::stoi(line.substr(6));
            }
            else if (line.rfind("HEIGHT=", 0) == 0)
            {
                windowHeight = std::stoi(line.substr(7));
            }
        }
    }
    // Near the right end of the entry in the picture: the menu panel, 300
    // pixels for a picture 600 high and as much larger as the picture is,
    // centred, the entry's arrow 89 of those pixels down it, its middle 15
    // below that.
    const double menuScale = 768 / 600.0;
    const double pictureX = 1024 / 2 + 118 * menuScale;
    const double pictureY = (768 - 300 * menuScale) / 2 + (89 + 15) * menuScale;
    const double scale = std::min(windowWidth / 1024.0, windowHeight / 768.0);
    const int clickX = static_cast<int>((windowWidth - 1024 * scale) / 2 + pictureX * scale);
    const int clickY = static_cast<int>((windowHeight - 768 * scale) / 2 + pictureY * scale);
    const auto started = [&] { return FileText(log).find("Starting game") != std::string::npos; };
    bool gameStarted = false;
    // Another test's window may lie over this one for a moment: the click is
    // repeated until the game starts.
    for (int click = 0; click < 10 && !window.empty() && !gameStarted; ++click)
    {
        Program::Run("xdotool windowraise " + window + " mousemove --window " + window + " " +
                     std::to_string(clickX) + " " + std::to_string(clickY) +
                     " click 1 2>/dev/null");
        gameStarted = Program::WaitFor(started, 10);
    }
    program.Terminate();
    const ProgramRun run = program.Finish();
    ASSERT_FALSE(window.empty()) << "the main window did not open; " << run.Describe();
    EXPECT_TRUE(scaledLine) << FileText(log);
    EXPECT_GT(scale, 1.0) << windowWidth << "x" << windowHeight << ": the window did not cover "
                          << "a desktop larger than 1024 x 768";
    EXPECT_TRUE(gameStarted) << "a click at " << clickX << "," << clickY << " of a " << windowWidth
                             << "x" << windowHeight << " window";
    EXPECT_EQ(run.exitCode, 0) << run.errorOutput;
}

// Started with --host, the program shows its waiting screen (the log says
// it listens, and the console stays closed, so its last line is not what
// the player sees); Esc stops hosting and leaves the program in its menu.
TEST(Program, HostOnTheCommandLineWaitsOnItsScreenAndEscapeStopsHosting)
{
    if (!CanDriveDialogs())
    {
        GTEST_SKIP() << "needs a display and xdotool";
    }
    CTempDir scratch;
    std::filesystem::create_directories(scratch.Path("config/valdoran3d"));
    std::ofstream(scratch.Path("config/valdoran3d/settings.ini"))
        << "ask_display_settings = false\n";
    ProgramOptions options = BuiltProgram(scratch, true);
    const std::string port = std::to_string(FreePort());
    options.arguments = {"--host", port, "--log-file", "host.log"};
    options.workingDirectory = scratch.Path("");
    const auto logged = [&](const std::string& line)
    {
        std::ifstream in(scratch.Path("host.log"));
        std::stringstream text;
        text << in.rdbuf();
        return text.str().find(line) != std::string::npos;
    };
    Program program(options);
    const bool listening = Program::WaitFor([&] { return logged("Waiting for client..."); });
    const bool stopped = listening && program.PressKeyInMainWindowUntil(
                                          "Escape", [&] { return logged("Stopped hosting"); });
    const bool stillRunning = !program.Exited();
    program.Terminate();
    const ProgramRun run = program.Finish();
    EXPECT_TRUE(listening) << run.Describe();
    EXPECT_TRUE(stopped) << "Esc did not stop hosting; " << run.Describe();
    EXPECT_TRUE(stillRunning) << "Esc on the waiting screen ends hosting, not the program";
    EXPECT_EQ(run.exitCode, 0) << run.errorOutput;
}
