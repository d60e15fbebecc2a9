// SPDX-License-Identifier: GPL-3.0-or-later
// The program as a user starts it: a separate process.
#include "support/free_port.h"
#include "support/program_driver.h"
#include "support/temp_dir.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <random>
#include <sstream>
#include <unistd.h>
#include <utility>
#include <vector>

namespace
{
// Runs the built executable as a child process and judges it from outside, by exit code, standard
// error, log and settings files, and the windows that xdotool finds. A test makes a CTempDir,
// turns it into ProgramOptions here, adjusts those, constructs a Program and collects a ProgramRun
// from Finish. The config home lies in the scratch folder, so two starts share settings only when
// a test gives them the same folder. Whatever needs the live program, such as its windows, is
// looked at before Terminate and Finish; the checks follow, so that a failed ASSERT does not
// return while the program still runs.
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
    // The condition is the program's own exit, so a true result means both that the dialog was
    // there to take the key and that Escape ended the process.
    const bool ended =
        program.PressKeyUntil("Valdoran", "Escape", [&] { return program.Exited(); });
    if (!ended)
    {
        // A program still sitting in its dialog has no reason to end by itself, so it is told to
        // before Finish collects its exit code.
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
    // Sent whether or not the window showed, so that the program ends in both cases and the ASSERT
    // below can print the finished run. This SIGTERM is the close request of the test's name.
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
        // No display is given on purpose. A plain start without one exits with 1, so the 0 of
        // --help and --version and the 2 of a bad option show that the command line is settled
        // before a display is needed.
        ProgramOptions options = BuiltProgram(scratch, false);
        options.arguments = c.arguments;
        Program program(options);
        const ProgramRun run = program.Finish();
        EXPECT_EQ(run.exitCode, c.exitCode) << c.arguments[0] << run.errorOutput;
        EXPECT_NE(run.errorOutput.find(c.errorText), std::string::npos) << run.errorOutput;
        // Searching for a text cannot show that nothing else was written, so a successful run must
        // also leave standard error entirely empty. The runs that exit with 2 may write more than
        // the text searched for.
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
    // The folder has to exist before the file is written, because an ofstream creates files but
    // not folders.
    std::filesystem::create_directories(scratch.Path("config/valdoran3d"));
    std::ofstream(scratch.Path("config/valdoran3d/settings.ini"))
        << "ask_display_settings = false\nred_name = Remembered\n";

    {
        Program program(BuiltProgram(scratch, true));
        const std::string window = program.FindMainWindow();
        // One look is enough here because the main window has been searched for first. A single
        // look straight after the start could miss a dialog that had yet to appear.
        const bool dialogShown = !program.FindWindow("Valdoran", Program::Once).empty();
        program.Terminate();
        const ProgramRun run = program.Finish();
        ASSERT_FALSE(window.empty()) << "the main window did not open; " << run.Describe();
        EXPECT_FALSE(dialogShown);
        EXPECT_EQ(run.exitCode, 0) << run.errorOutput;
    }
    {
        ProgramOptions options = BuiltProgram(scratch, true);
        // This run uses the same scratch folder, so the file still says ask_display_settings =
        // false and only the option can bring the dialog up.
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
    // The file is read after the second run, so finding "ask_display_settings = false" also shows
    // that --settings overrules the entry for one start without changing it. The red_name line
    // shows that an entry neither run was given survives as well.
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
        // The test writes no settings file itself. The resolution and the name are given to this
        // start only, so the second, which has no arguments, can get them only from what the first
        // one saved.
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
    // The size has to be asked for while the window exists, so before Terminate. Without a window
    // the text stays empty instead of running xdotool with no window id.
    const std::string geometry =
        windowShown ? Program::Run("xdotool getwindowgeometry " + program.FindMainWindow())
                    : std::string();
    program.Terminate();
    const ProgramRun run = program.Finish();
    ASSERT_TRUE(windowShown) << run.Describe();
    EXPECT_NE(geometry.find("1024x768"), std::string::npos) << geometry;
    EXPECT_EQ(run.exitCode, 0) << run.errorOutput;
    // Read after both starts, so the name must have been saved by the first and not dropped by the
    // second.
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
        // Each instance gets its own config home, "host" or "join", so that neither reads or
        // overwrites the other's settings.
        std::filesystem::create_directories(scratch.Path(folder + "/valdoran3d"));
        std::ofstream(scratch.Path(folder + "/valdoran3d/settings.ini"))
            << "ask_display_settings = false\n"
            << lines;
    }
    const std::string port = std::to_string(FreePort());
    ProgramOptions hostOptions = BuiltProgram(scratch, true);
    hostOptions.configHome = scratch.Path("host");
    hostOptions.arguments = {"--host", port, "--name", "Hoster", "--log-file", "host.log"};
    // Both instances run in the scratch folder, so the relative names host.log and join.log end up
    // where the test looks for them.
    hostOptions.workingDirectory = scratch.Path("");
    // Copied once the host's options are complete, so the joiner inherits the program, display and
    // working directory. The config home and arguments must then be replaced, or it would be a
    // second host on the same port and settings.
    ProgramOptions joinOptions = hostOptions;
    joinOptions.configHome = scratch.Path("join");
    joinOptions.arguments = {"--join", "127.0.0.1:" + port, "--name",
                             "Joiner", "--log-file",        "join.log"};

    Program host(hostOptions);
    Program joiner(joinOptions);
    // The log is opened afresh at each call, so lines added since the last one are seen. A log
    // that does not exist yet reads as empty text and counts as not started.
    const auto started = [&](const std::string& log)
    {
        std::ifstream in(scratch.Path(log));
        std::stringstream text;
        text << in.rdbuf();
        return text.str().find("Starting game") != std::string::npos;
    };
    const bool bothStarted =
        Program::WaitFor([&] { return started("host.log") && started("join.log"); });
    // Both are told to end before either is waited for, so neither stays running while the other's
    // exit is collected.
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
    // Waited for before the click point is worked out, and kept in a variable so that a missing
    // line is reported at the end together with the whole log.
    const bool scaledLine =
        Program::WaitFor([&] { return FileText(log).find("scaled to fit") != std::string::npos; });
    // The window's size as the X server has it.
    int windowWidth = 0;
    // Both sizes stay 0 when no window was found. The scale is then 0 too and the click loop is
    // skipped, so the ASSERT on the window reports the failure.
    int windowHeight = 0;
    if (!window.empty())
    {
        // With --shell, xdotool prints one NAME=value pair a line. Calling rfind with position 0
        // matches only at the start of the line, and substr then skips the name and its equals
        // sign: 6 characters for WIDTH=, 7 for HEIGHT=.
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
    // With menuScale = 768 / 600 = 1.28, the point is x = 512 + 118 * 1.28 = 663.04 and y = (768 -
    // 384) / 2 + 104 * 1.28 = 325.12, in pixels of the 1024 x 768 picture and not yet of the
    // window.
    const double pictureX = 1024 / 2 + 118 * menuScale;
    const double pictureY = (768 - 300 * menuScale) / 2 + (89 + 15) * menuScale;
    // The smaller ratio keeps the whole picture inside the window, and what is left over is split
    // evenly on both sides. In a 1280 x 1024 window the ratios are 1.25 and 1.33, so the picture
    // is 1280 x 960 with 32 pixels above and below, and the click lands at 828, 438.
    const double scale = std::min(windowWidth / 1024.0, windowHeight / 768.0);
    const int clickX = static_cast<int>((windowWidth - 1024 * scale) / 2 + pictureX * scale);
    const int clickY = static_cast<int>((windowHeight - 768 * scale) / 2 + pictureY * scale);
    const auto started = [&] { return FileText(log).find("Starting game") != std::string::npos; };
    bool gameStarted = false;
    // Another test's window may lie over this one for a moment: the click is
    // repeated until the game starts.
    const auto deadline = std::chrono::steady_clock::now() + Program::Patience;
    while (!window.empty() && !gameStarted && std::chrono::steady_clock::now() < deadline)
    {
        // The window is raised first so that the click reaches it. With --window, mousemove takes
        // its coordinates from the window's corner, which is what clickX and clickY are measured
        // from.
        Program::Run("xdotool windowraise " + window + " mousemove --window " + window + " " +
                     std::to_string(clickX) + " " + std::to_string(clickY) +
                     " click 1 2>/dev/null");
        // Each click gets two seconds to show in the log before the next one; the deadline limits
        // the repeats as a whole.
        gameStarted = Program::WaitFor(started, std::chrono::seconds(2));
    }
    program.Terminate();
    const ProgramRun run = program.Finish();
    ASSERT_FALSE(window.empty()) << "the main window did not open; " << run.Describe();
    EXPECT_TRUE(scaledLine) << FileText(log);
    // The scale is the smaller of the two ratios, so this holds only when the window is both wider
    // than 1024 and higher than 768. On a desktop no larger than that the test fails here.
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
    // Escape is sent only once the log says the program listens; before that the key could reach
    // the program in another state. If listening never came, stopped is false without a key being
    // pressed.
    const bool stopped = listening && program.PressKeyInMainWindowUntil(
                                          "Escape", [&] { return logged("Stopped hosting"); });
    // Has to be taken before Terminate, since afterwards the program is expected to be gone
    // whatever Escape did.
    const bool stillRunning = !program.Exited();
    program.Terminate();
    const ProgramRun run = program.Finish();
    EXPECT_TRUE(listening) << run.Describe();
    EXPECT_TRUE(stopped) << "Esc did not stop hosting; " << run.Describe();
    EXPECT_TRUE(stillRunning) << "Esc on the waiting screen ends hosting, not the program";
    EXPECT_EQ(run.exitCode, 0) << run.errorOutput;
}

namespace
{
// How many times `text` occurs in `within`.
size_t Occurrences(const std::string& within, const std::string& text)
{
    size_t count = 0;
    // The search goes on one character after each match, so overlapping matches count as well:
    // "aa" occurs twice in "aaa", at 0 and at 1.
    for (size_t at = within.find(text); at != std::string::npos; at = within.find(text, at + 1))
    {
        ++count;
    }
    return count;
}
} // namespace

// What goes wrong at start-up is told on standard error too, once, for
// whoever started the program from a terminal. Without a display the
// program ends at once, which each case shows as well.
TEST(Program, StartUpProblemsAreToldOnStandardErrorOnceEach)
{
    struct Case
    {
        const char* what;
        // Runs after the default options are set and before the program starts, so it can lay out
        // the scratch folder, change the options, or both.
        std::function<void(const CTempDir&, ProgramOptions&)> prepare;
        std::string told;
    };
    const auto settingsFile = [](const CTempDir& scratch, const std::string& text)
    {
        std::filesystem::create_directories(scratch.Path("config/valdoran3d"));
        std::ofstream(scratch.Path("config/valdoran3d/settings.ini")) << text;
    };
    // The unreadable file is a folder named settings.ini, which cannot be read as a file whatever
    // rights the user running the tests has; taking away permissions would not stop root.
    const Case cases[] = {
        {"a damaged settings line",
         [&](const CTempDir& scratch, ProgramOptions&)
         { settingsFile(scratch, "screen_width = 1024\nfrobnicate = 1\n"); },
         "valdoran3d: Settings file line 2: unknown key \"frobnicate\" was ignored.\n"},
        {"an unreadable settings file",
         [](const CTempDir& scratch, ProgramOptions&)
         { std::filesystem::create_directories(scratch.Path("config/valdoran3d/settings.ini")); },
         " cannot be read; the defaults are used.\n"},
        {"settings that cannot be saved",
         [](const CTempDir& scratch, ProgramOptions&)
         {
             // A plain file takes the place of the valdoran3d folder, so the folder for the
             // settings cannot be created and saving has to fail.
             std::filesystem::create_directories(scratch.Path("config"));
             std::ofstream(scratch.Path("config/valdoran3d")) << "a file, not a folder";
         },
         "valdoran3d: The settings could not be saved to "},
        {"no data folders beside the program",
         [](const CTempDir& scratch, ProgramOptions& options)
         {
             // The program is copied into a folder of its own, so nothing lies beside it. That
             // folder must be made first, because copy_file does not create it.
             options.program = scratch.Path("alone/valdoran3d");
             std::filesystem::create_directories(scratch.Path("alone"));
             std::filesystem::copy_file(VALDORAN_PROGRAM, options.program);
         },
         "valdoran3d: The data folders Assets/, Shaders/, Avatars/ and Sounds/ were not found"},
        {"no display", [](const CTempDir&, ProgramOptions&) {},
         "valdoran3d: The display (DISPLAY is not set) cannot be opened"},
    };
    for (const Case& c : cases)
    {
        CTempDir scratch;
        ProgramOptions options = BuiltProgram(scratch, false);
        c.prepare(scratch, options);
        Program program(options);
        const ProgramRun run = program.Finish();
        // The exit code 1 comes from the missing display, which is common to all the cases; the
        // prepared problem is judged only by its message.
        EXPECT_EQ(run.exitCode, 1) << c.what << "; " << run.Describe();
        EXPECT_EQ(Occurrences(run.errorOutput, c.told), 1u) << c.what << "; " << run.Describe();
        // The other prepared problems use different words, such as "cannot be read", so they leave
        // this count at 2. In the last case the longer text with "DISPLAY is not set" must match
        // just one of these two messages.
        EXPECT_EQ(Occurrences(run.errorOutput, "cannot be opened"),
                  2u) // the dialogs', the window's
            << c.what << "; " << run.Describe();
    }
}

// A GL feature the driver lacks is told in a message box and on standard
// error; closing the box lets the game go on.
TEST(Program, AMissingGLFeatureIsToldOnStandardErrorAndTheGameGoesOn)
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
    // Mesa reads this variable, and the leading minus takes the named extension away. The missing
    // feature is thus simulated in the program's own environment and the driver itself stays as it
    // is.
    options.environment = {"MESA_EXTENSION_OVERRIDE=-GL_ARB_shader_objects"};
    Program program(options);
    const bool boxClosed = Program::CloseWindow(program.FindWindow("Warning"));
    // The main window is searched for only after the box has been closed, so finding it shows that
    // the start went on from there.
    const std::string window = boxClosed ? program.FindMainWindow() : std::string();
    program.Terminate();
    const ProgramRun run = program.Finish();
    ASSERT_TRUE(boxClosed) << "no warning box; " << run.Describe();
    EXPECT_FALSE(window.empty()) << "the game did not go on after the box; " << run.Describe();
    EXPECT_EQ(run.exitCode, 0) << run.Describe();
    // (With the extension taken away Mesa also leaves out others; the first
    // missing one is named.)
    EXPECT_EQ(Occurrences(run.errorOutput, "valdoran3d: Warning: "), 1u) << run.Describe();
    EXPECT_EQ(Occurrences(run.errorOutput, " extension is not supported. Some features will be "
                                           "disabled.\nConsider upgrading"),
              1u)
        << run.Describe();
}

// A close request, by the window's close box or by SIGTERM, ends the program
// with exit code 0 at whatever moment of its start it comes: while the
// settings are read and the dialog's toolkit starts, in the display dialog,
// as the main window appears, while the game loads, while the loop sleeps.
// A hundred starts, a few at a time, each closed at a random moment; the
// moments are printed for a run that fails.
TEST(Program, ACloseAtAnyMomentOfTheStartEndsTheProgramWithZero)
{
    if (!CanDriveDialogs())
    {
        GTEST_SKIP() << "needs a display and xdotool";
    }
    // The order matters: the values index names[] in what(), and begin draws them as the numbers 0
    // to 3. A new way needs a name there, a wider range in wayOf and a case in both switches of
    // look.
    enum class Way
    {
        SignalWithDialog,    // SIGTERM, the display dialog asked for
        SignalWithoutDialog, // SIGTERM, straight to the game
        DialogCloseBox,      // the display dialog's close box
        WindowCloseBox,      // the main window's close box
    };
    // The unique_ptr members let a Start be moved, which the vector does when it grows or erases.
    // As scratch is declared before program, destroying a Start ends the Program before its folder
    // goes.
    struct Start
    {
        Way way;
        int afterMilliseconds; // after the program catches SIGTERM, or after its window shows
        std::unique_ptr<CTempDir> scratch;
        std::unique_ptr<Program> program;
        std::chrono::steady_clock::time_point begunAt;
        std::chrono::steady_clock::time_point from;
        bool timing = false; // `from` is set
        bool closed = false;
        std::string what() const
        {
            static const char* const names[] = {"SIGTERM with the dialog", "SIGTERM without it",
                                                "the dialog's close box", "the window's close box"};
            return std::string(names[static_cast<int>(way)]) + " " +
                   std::to_string(afterMilliseconds) + " ms after " +
                   (way == Way::SignalWithDialog || way == Way::SignalWithoutDialog
                        ? "the signal was caught"
                        : "the window showed");
        }
    };
    constexpr int Starts = 100;
    constexpr size_t AtOnce = 6;
    // Printed with the failures so that the draws can be repeated. Only begin uses the generator,
    // and starts begin one after another, so one seed gives the same ways and delays in the same
    // order however fast each program runs.
    const unsigned seed = ::testing::UnitTest::GetInstance()->random_seed();
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> wayOf(0, 3);

    const auto begin = [&](Start& start)
    {
        start.way = static_cast<Way>(wayOf(random));
        const int longest = start.way == Way::DialogCloseBox ? 300 : 1500;
        start.afterMilliseconds = std::uniform_int_distribution<int>(0, longest)(random);
        start.scratch = std::make_unique<CTempDir>();
        const bool dialog = start.way == Way::SignalWithDialog || start.way == Way::DialogCloseBox;
        std::filesystem::create_directories(start.scratch->Path("config/valdoran3d"));
        std::ofstream(start.scratch->Path("config/valdoran3d/settings.ini"))
            << "ask_display_settings = " << (dialog ? "true" : "false") << "\n";
        // Constructing the Program starts the process, so the settings file that decides about the
        // dialog must be written by now.
        start.program = std::make_unique<Program>(BuiltProgram(*start.scratch, true));
        start.begunAt = std::chrono::steady_clock::now();
    };
    // One look at a start not yet closed: closes it when its moment came.
    const auto look = [&](Start& start)
    {
        Program& program = *start.program;
        // First phase: wait for the sign that the delay counts from. The look that sees it only
        // notes the time and returns, so even a delay of 0 ms is acted on at a later look.
        if (!start.timing)
        {
            switch (start.way)
            {
            case Way::SignalWithDialog:
            case Way::SignalWithoutDialog:
                // A SIGTERM that arrives before the program has installed its handler kills the
                // process by default, which could not give exit code 0. The delay therefore counts
                // from the moment the signal is caught.
                start.timing = program.CatchesSigterm();
                break;
            case Way::DialogCloseBox:
                start.timing = !program.FindWindow("Valdoran", Program::Once).empty();
                break;
            case Way::WindowCloseBox:
                start.timing = !program.FindMainWindow(Program::Once).empty();
                break;
            }
            // Overwritten at each look until the sign is seen, so it ends up as the time of the
            // look that first saw it.
            start.from = std::chrono::steady_clock::now();
            return;
        }
        if (std::chrono::steady_clock::now() - start.from <
            std::chrono::milliseconds(start.afterMilliseconds))
        {
            return;
        }
        // Sending a signal counts as closed at once. The two close box cases replace this with the
        // result of CloseWindow; if that is false the Start stays unclosed and the next look tries
        // again, as its delay has already passed.
        start.closed = true;
        switch (start.way)
        {
        case Way::SignalWithDialog:
        case Way::SignalWithoutDialog:
            program.Terminate();
            break;
        case Way::DialogCloseBox:
            start.closed = Program::CloseWindow(program.FindWindow("Valdoran", Program::Once));
            break;
        case Way::WindowCloseBox:
            start.closed = Program::CloseWindow(program.FindMainWindow(Program::Once));
            break;
        }
    };

    std::vector<Start> running;
    std::string failures;
    int failed = 0;
    int begun = 0;
    while (begun < Starts || !running.empty())
    {
        // Fills up to six running programs. An erased Start makes room that is filled on the next
        // pass, until all hundred have begun.
        while (begun < Starts && running.size() < AtOnce)
        {
            // The reference from emplace_back is good only until the vector next grows or erases;
            // begin uses it at once and does not keep it.
            begin(running.emplace_back());
            ++begun;
        }
        for (auto start = running.begin(); start != running.end();)
        {
            // Asked once per pass, so that the decisions below all rest on the same answer even if
            // the program ends in between.
            const bool ended = start->program->Exited();
            const bool overdue =
                std::chrono::steady_clock::now() - start->begunAt > Program::Patience;
            if (!ended && !overdue)
            {
                if (!start->closed)
                {
                    look(*start);
                }
                ++start;
                continue;
            }
            if (!ended)
            {
                // An overdue program has ignored its close or never reached its moment, so it is
                // ended by force before Finish collects the run.
                start->program->Kill();
            }
            const ProgramRun run = start->program->Finish();
            // Exit code 0 alone is not enough: a program that ended before the test closed it also
            // counts as failed, because the close was never tried.
            if (!ended || !start->closed || run.exitCode != 0)
            {
                ++failed;
                // Four outcomes are told apart: still running after a close, still running without
                // one, ended without one, and closed but with a wrong exit code. The last adds no
                // words of its own and leaves it to Describe.
                failures += "\n  " + start->what() + ": " +
                            (!ended ? (start->closed ? "the close was not honoured; "
                                                     : "the moment never came; ")
                                    : (start->closed ? "" : "ended before it; ")) +
                            run.Describe();
            }
            // Erasing returns the next element, which is why the loop advances the iterator itself
            // only for a Start that stays.
            start = running.erase(start);
        }
        // Pauses 20 ms between passes so that polling does not take the processor from the
        // programs under test. It also makes the delays coarse: a close comes at the first pass
        // after its moment, not exactly on it.
        usleep(20000);
    }
    // One check for all the starts, so a failure does not stop the others and the message lists
    // every failed start with its way and delay.
    EXPECT_EQ(failed, 0) << failed << " of " << Starts << " starts (seed " << seed
                         << ") failed:" << failures;
}
