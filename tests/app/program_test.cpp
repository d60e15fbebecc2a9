// The program as a user starts it: a separate process.
#include "support/program_driver.h"
#include "support/temp_dir.h"

#include <filesystem>
#include <fstream>
#include <sstream>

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
    ASSERT_TRUE(ended) << "no display dialog, or Escape did not end the program";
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
    ASSERT_TRUE(windowShown) << "no display dialog, or Enter did not open the window";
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
        const std::string window = program.FindWindow("");
        const bool dialogShown = !program.FindWindow("Valdoran", 1).empty();
        program.Terminate();
        const ProgramRun run = program.Finish();
        ASSERT_FALSE(window.empty()) << "the main window did not open";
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
        ASSERT_TRUE(ended) << "--settings did not show the display dialog";
        EXPECT_EQ(run.exitCode, 0) << run.errorOutput;
    }
    // Both runs kept what the file held.
    std::ifstream in(scratch.Path("config/valdoran3d/settings.ini"));
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_NE(text.str().find("ask_display_settings = false"), std::string::npos) << text.str();
    EXPECT_NE(text.str().find("red_name = Remembered"), std::string::npos) << text.str();
}
