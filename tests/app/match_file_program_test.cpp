// SPDX-License-Identifier: GPL-3.0-or-later
// The real program opens a match record given with --open, as the desktop
// entry passes it; a damaged record is refused with its line and column and
// no match starts.
#include "game/match_record.h"
#include "game/move_gen.h"
#include "support/program_driver.h"
#include "support/temp_dir.h"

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

// Two people, green first, four moves of the generator's first choice.
std::string UnfinishedRecord()
{
    CMatchRecord record;
    record.date = "2027-01-03T12:16:08Z";
    record.names[RedSide] = "Ada";
    record.names[GreenSide] = "Bert";
    record.firstSide = GreenSide;
    CMatch match = CMatch::Starting(GreenSide);
    for (int n = 0; n < 4; ++n)
    {
        CMoveList list;
        GenerateMoves(match, &list);
        record.moves.push_back(RecordedMoveOf(list.moves[n]));
        match.Play(list.moves[n]);
    }
    return FormatMatchRecord(record);
}

ProgramOptions Options(const CTempDir& scratch, const std::string& record)
{
    std::filesystem::create_directories(scratch.Path("config/valdoran3d"));
    std::ofstream settings(scratch.Path("config/valdoran3d/settings.ini"));
    settings << "ask_display_settings = false\nfullscreen = false\nscreen_width = 800\n"
                "screen_height = 600\n";
    ProgramOptions options;
    options.program = VALDORAN_PROGRAM;
    options.configHome = scratch.Path("config");
    options.dataHome = scratch.Path("data");
    // Relative names are the folder's the program was started in.
    options.workingDirectory = scratch.Path("");
    options.arguments = {"--log-file", "log.txt", "--open", record};
    return options;
}
} // namespace

TEST(ProgramMatchFile, OpensARecordNamedRelativeToWhereItWasStartedAndPlaysOn)
{
    if (!CanDriveDialogs())
    {
        GTEST_SKIP() << "needs a display and xdotool";
    }
    CTempDir scratch;
    const std::string text = UnfinishedRecord();
    std::ofstream(scratch.Path("opened.valdoran")) << text;
    const std::string log = scratch.Path("log.txt");

    Program program(Options(scratch, "opened.valdoran"));
    // Green moved first: after four moves it is green's move 5, and the
    // match is the record's, not a new one.
    const bool opened = !program.FindMainWindow().empty() &&
                        Program::WaitFor([&] {
                            return Contents(log).find("Opened the match: Ada against Bert, move 5") !=
                                   std::string::npos;
                        });
    program.Terminate();
    const ProgramRun run = program.Finish();
    ASSERT_TRUE(opened) << run.Describe() << Contents(log);
    EXPECT_EQ(Contents(log).find("do not replay"), std::string::npos) << Contents(log);
    // Nothing new was played, so nothing was saved over it.
    EXPECT_EQ(Contents(scratch.Path("opened.valdoran")), text);
    EXPECT_FALSE(std::filesystem::exists(scratch.Path("data/valdoran3d/match.txt")));
}

TEST(ProgramMatchFile, ADamagedRecordIsRefusedWithItsLineAndColumnAndNoMatchStarts)
{
    if (!CanDriveDialogs())
    {
        GTEST_SKIP() << "needs a display and xdotool";
    }
    CTempDir scratch;
    std::string text = UnfinishedRecord();
    // The first move's path: a step off its piece's way.
    const size_t moves = text.find("\n\n") + 2;
    text[moves + 3] = 'Q';
    const std::string damaged = scratch.Path("damaged.valdoran");
    std::ofstream(damaged) << text;
    const std::string log = scratch.Path("log.txt");

    Program program(Options(scratch, damaged));
    const std::string refusal =
        "Cannot open " + damaged + ": line 12, column 4: expected a step: U, D, L or R";
    const bool refused = !program.FindMainWindow().empty() &&
                         Program::WaitFor(
                             [&] { return Contents(log).find(refusal) != std::string::npos; });
    program.Terminate();
    const ProgramRun run = program.Finish();
    ASSERT_TRUE(refused) << run.Describe() << Contents(log);
    EXPECT_EQ(Contents(log).find("Starting game"), std::string::npos) << Contents(log);
    EXPECT_FALSE(std::filesystem::exists(scratch.Path("data/valdoran3d/match.txt")));
}
