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

// A player opens a resigned match from the file manager, replays it to its
// end and one move back, plays on from there and takes the last move back:
// each step waits on the line the program writes for it.
TEST(ProgramMatchFile, AnOpenedResignedMatchReplaysPlaysOnAndTakesBack)
{
    if (!CanDriveDialogs())
    {
        GTEST_SKIP() << "needs a display and xdotool";
    }
    CTempDir scratch;
    CMatchRecord record;
    record.date = "2027-01-03T12:16:08Z";
    record.names[RedSide] = "Ada";
    record.names[GreenSide] = "Bert";
    CMatch match = CMatch::Starting(RedSide);
    for (int n = 0; n < 3; ++n)
    {
        CMoveList list;
        GenerateMoves(match, &list);
        record.moves.push_back(RecordedMoveOf(list.moves[0]));
        match.Play(list.moves[0]);
    }
    record.ending = MatchEnding::Resigned;
    record.winner = GreenSide;
    std::ofstream(scratch.Path("resigned.valdoran")) << FormatMatchRecord(record);
    const std::string log = scratch.Path("log.txt");
    const auto logged = [&](const std::string& line)
    { return [&, line] { return Contents(log).find(line + "\n") != std::string::npos; }; };

    Program program(Options(scratch, "resigned.valdoran"));
    std::string failed;
    const auto step = [&](const std::string& key, const std::string& line)
    {
        if (failed.empty() && !program.PressKeyInMainWindowUntil(key, logged(line)))
        {
            failed = key + " never brought \"" + line + "\"";
        }
    };
    if (program.FindMainWindow().empty() ||
        !Program::WaitFor(logged("Opened the finished match: Ada against Bert, 3 moves")))
    {
        failed = "the match was not opened";
    }
    step("r", "Replaying Ada against Bert, 3 moves");
    step("Right", "Replay: move 1 of 3");
    step("Right", "Replay: move 2 of 3");
    step("Right", "Replay: move 3 of 3, Ada resigned");
    step("Left", "Replay: move 2 of 3");
    step("Return", "Playing on from move 3");
    // Two people play on: the take back undoes green's move, the last one.
    step("BackSpace", "Took back Bert's last move");
    const std::string saved = scratch.Path("data/valdoran3d/match.txt");
    const auto savedOneMove = [&]
    {
        CMatchRecord read;
        CMatch left;
        CRecordError error;
        return ReadMatchRecord(Contents(saved), &read, &left, &error) && read.moves.size() == 1;
    };
    const bool savedOne = failed.empty() && Program::WaitFor(savedOneMove);
    program.Terminate();
    const ProgramRun run = program.Finish();
    ASSERT_TRUE(failed.empty()) << failed << "\n" << run.Describe() << Contents(log);
    EXPECT_TRUE(savedOne) << Contents(saved);
    // The opened record itself is left as it was.
    EXPECT_EQ(Contents(scratch.Path("resigned.valdoran")), FormatMatchRecord(record));
}
