// SPDX-License-Identifier: GPL-3.0-or-later
// The saved match survives the program's sudden end: the real program
// plays a move against the computer, is killed with SIGKILL, and started
// again offers the match first in its main menu and goes on with it.
#include "game/match_record.h"
#include "support/program_driver.h"
#include "support/temp_dir.h"

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace
{
std::string Contents(const std::string& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}
} // namespace

TEST(ProgramResume, AMatchKilledAfterAMoveResumesInTheSamePosition)
{
    if (!CanDriveDialogs())
    {
        GTEST_SKIP() << "needs a display and xdotool";
    }
    CTempDir scratch;
    std::filesystem::create_directories(scratch.Path("config/valdoran3d"));
    {
        // Red is the computer at Easy and moves first; green, the person,
        // is to move once it has.
        std::ofstream settings(scratch.Path("config/valdoran3d/settings.ini"));
        settings << "ask_display_settings = false\nfullscreen = false\nscreen_width = 800\n"
                    "screen_height = 600\nfirst_player = red\nred_played_by = easy\n"
                    "green_played_by = person\ngreen_name = Bert\n";
    }
    ProgramOptions options;
    options.program = VALDORAN_PROGRAM;
    options.configHome = scratch.Path("config");
    options.dataHome = scratch.Path("data");
    const std::string log = scratch.Path("log.txt");
    options.arguments = {"--log-file", log};
    const std::string saved = scratch.Path("data/valdoran3d/match.txt");

    std::string before;
    {
        Program program(options);
        const bool started =
            !program.FindMainWindow().empty() &&
            program.PressKeyUntil(
                "", "Return",
                [&] { return Contents(log).find("Starting game") != std::string::npos; });
        // The computer's move is saved as soon as its last step is made.
        const bool moved =
            started && Program::WaitFor([&] { return std::filesystem::exists(saved); });
        program.Kill();
        const ProgramRun run = program.Finish();
        ASSERT_TRUE(started) << run.Describe() << Contents(log);
        ASSERT_TRUE(moved) << run.Describe() << Contents(log);
        EXPECT_EQ(run.exitCode, -SIGKILL);
        before = Contents(saved);
    }
    CMatchRecord record;
    CMatch left;
    CRecordError error;
    ASSERT_TRUE(ReadMatchRecord(before, &record, &left, &error)) << error.Text() << "\n" << before;
    ASSERT_EQ(record.moves.size(), 1u) << before;
    EXPECT_EQ(record.playedBy[RedSide], ComputerEasy);
    EXPECT_EQ(record.playedBy[GreenSide], Person);
    EXPECT_EQ(record.winner, NoWinner);
    EXPECT_EQ(std::count(before.begin(), before.end(), '\n'), 12)
        << "the header, a blank line and the one move";

    // Started again, the menu opens on the resume row; Enter goes on with
    // the match, green to move, and nothing new is written.
    Program program(options);
    const std::string resumed = "Resuming the saved match: Computer (Easy) against Bert, move 2";
    const bool going =
        !program.FindMainWindow().empty() &&
        program.PressKeyUntil("", "Return",
                              [&] { return Contents(log).find(resumed) != std::string::npos; });
    const std::string after = Contents(saved);
    program.Kill();
    const ProgramRun run = program.Finish();
    ASSERT_TRUE(going) << run.Describe() << Contents(log);
    EXPECT_EQ(after, before);
}
