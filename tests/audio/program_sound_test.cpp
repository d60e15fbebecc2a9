// SPDX-License-Identifier: GPL-3.0-or-later
// The real program's sound, as a user starts it: a key press in the main
// menu heard in the disk driver's stream, and a machine without a sound
// device that plays on silently.
#include "audio/sound_player.h"
#include "support/program_driver.h"
#include "support/sound_fixture.h"
#include "support/temp_dir.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace
{
// The program in a window without the display dialog, its log in the
// scratch folder, with `environment` for its sound.
ProgramOptions SoundProgram(const CTempDir& scratch, std::vector<std::string> environment)
{
    std::filesystem::create_directories(scratch.Path("config/valdoran3d"));
    std::ofstream(scratch.Path("config/valdoran3d/settings.ini"))
        << "ask_display_settings = false\n";
    ProgramOptions options;
    options.program = VALDORAN_PROGRAM;
    options.configHome = scratch.Path("config");
    options.arguments = {"--log-file", scratch.Path("run.log")};
    options.environment = std::move(environment);
    return options;
}

std::string ReadText(const std::string& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

int Occurrences(const std::string& text, const std::string& part)
{
    int count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
    {
        ++count;
    }
    return count;
}

// Enter in the main menu, the way a user presses it, until the program's
// log says the match has started (pressed again while it has not: another
// test's window on the same display may take a press); false when it never
// did.
bool StartAMatch(const Program& program, const std::string& log)
{
    return program.PressKeyInMainWindowUntil(
        "Return", [&] { return ReadText(log).find("Starting game") != std::string::npos; });
}
} // namespace

TEST(ProgramSound, EnterInTheMainMenuIsHeardInTheStream)
{
    if (!CanDriveDialogs())
    {
        GTEST_SKIP() << "needs a display and xdotool";
    }
    CTempDir scratch;
    const std::string stream = scratch.Path("mixed.raw");
    Program program(SoundProgram(scratch, {"SDL_AUDIODRIVER=disk", "SDL_DISKAUDIOFILE=" + stream}));
    const bool started = StartAMatch(program, scratch.Path("run.log"));
    program.Terminate();
    const ProgramRun run = program.Finish();
    ASSERT_TRUE(started) << run.Describe() << ReadText(scratch.Path("run.log"));
    EXPECT_EQ(run.exitCode, 0) << run.errorOutput;
    const std::string log = ReadText(scratch.Path("run.log"));
    EXPECT_EQ(Occurrences(log, "Sound through the disk driver"), 1) << log;

    // The menu's choice at the interface's volume, on a pass's first frame
    // (the stream's first frames are whole passes too).
    const std::vector<int16_t> left = ReadStream(stream);
    const FoundSound choice =
        FindSound(left, EffectSamples(SoundEffect::MenuChoose), 0, left.size());
    EXPECT_GT(choice.likeness, 0.99);
    EXPECT_NEAR(choice.gain, ChannelGain(80, 80), 0.02);
}

TEST(ProgramSound, WithoutASoundDeviceTheProgramPlaysOnAndSaysSoOnce)
{
    if (!CanDriveDialogs())
    {
        GTEST_SKIP() << "needs a display and xdotool";
    }
    CTempDir scratch;
    Program program(SoundProgram(scratch, {"SDL_AUDIODRIVER=valdoran_no_such_driver"}));
    const bool started = StartAMatch(program, scratch.Path("run.log"));
    program.Terminate();
    const ProgramRun run = program.Finish();
    ASSERT_TRUE(started) << run.Describe() << ReadText(scratch.Path("run.log"));
    EXPECT_EQ(run.exitCode, 0) << run.errorOutput;
    const std::string log = ReadText(scratch.Path("run.log"));
    EXPECT_EQ(Occurrences(log, "No sound: no audio driver would start"), 1) << log;
    EXPECT_EQ(Occurrences(log, "Sound through"), 0) << log;
}
