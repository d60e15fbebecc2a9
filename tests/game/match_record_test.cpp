// SPDX-License-Identifier: GPL-3.0-or-later
// The match record: what the writer lays out, the strict reader's refusals
// with their line and column, every move checked by the rules as it is
// replayed, and random matches that read back as they were written.
#include "game/match_record.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace
{
// The header of a match not yet begun: Ada against the computer at Medium.
CMatchRecord HeaderOnly()
{
    CMatchRecord record;
    record.date = "2027-01-03T12:16:08Z";
    record.names[RedSide] = "Ada";
    record.names[GreenSide] = "Computer";
    record.playedBy[GreenSide] = ComputerMedium;
    return record;
}

// Plays `count` moves chosen by `rng` from the generator; fills the result.
CMatchRecord RandomMatch(std::mt19937& rng, int maxMoves)
{
    CMatchRecord record = HeaderOnly();
    record.firstSide = static_cast<int>(rng() % 2);
    record.playedBy[RedSide] = static_cast<SidePlayer>(rng() % 4);
    record.playedBy[GreenSide] = static_cast<SidePlayer>(rng() % 4);
    CMatch match = CMatch::Starting(record.firstSide);
    CMoveList list;
    for (int n = 0; n < maxMoves && !match.IsOver(); ++n)
    {
        list.count = 0; // the generator appends
        GenerateMoves(match, &list);
        if (list.count == 0)
        {
            break;
        }
        const CMove& move = list.moves[rng() % static_cast<unsigned>(list.count)];
        record.moves.push_back(RecordedMoveOf(move));
        match.Play(move);
    }
    CMatch final;
    EXPECT_TRUE(
        ReplayMoves(record.firstSide, record.moves, &final, &record.winner, &record.ending));
    EXPECT_EQ(final, match) << "stepping each move gives the match that playing it whole gave";
    return record;
}

const std::string Header = "Valdoran3D match record\n"
                           "Format: 1\n"
                           "Date: 2027-01-03T12:16:08Z\n"
                           "Red: Ada\n"
                           "Red played by: Person\n"
                           "Green: Computer\n"
                           "Green played by: Computer (Medium)\n"
                           "First: Red\n"
                           "Result: Not finished\n"
                           "Ended: Not finished\n"
                           "\n";

// The first move of each side that the generator lists, as text.
std::string OpeningMoves(int count)
{
    CMatchRecord record = HeaderOnly();
    CMatch match;
    CMoveList list;
    for (int n = 0; n < count; ++n)
    {
        list.count = 0; // the generator appends
        GenerateMoves(match, &list);
        record.moves.push_back(RecordedMoveOf(list.moves[0]));
        match.Play(list.moves[0]);
    }
    const std::string text = FormatMatchRecord(record);
    return text.substr(Header.size());
}

CRecordError Refusal(const std::string& text)
{
    CMatchRecord record;
    record.names[RedSide] = "untouched";
    CMatch final = CMatch::Starting(GreenSide);
    CRecordError error;
    EXPECT_FALSE(ReadMatchRecord(text, &record, &final, &error)) << text;
    EXPECT_EQ(record.names[RedSide], "untouched") << "nothing of a refused record is kept";
    EXPECT_EQ(final, CMatch::Starting(GreenSide));
    return error;
}
} // namespace

TEST(MatchRecord, WritesTheHeaderAndTheMovesInTheNotation)
{
    EXPECT_EQ(FormatMatchRecord(HeaderOnly()), Header);

    // The first listed move of red is die 1 (index 0) straight up.
    const std::string moves = OpeningMoves(2);
    EXPECT_EQ(moves.substr(0, 4), "R1 U") << moves;
    EXPECT_EQ(moves.find("\nG1 "), moves.find('\n')) << moves;
}

TEST(MatchRecord, ReadsAWonMatchWrittenByHand)
{
    // A won match from a seeded random game: its last move carries the
    // win mark, and the reader replays it to the same winner.
    std::mt19937 rng(7);
    CMatchRecord won;
    do
    {
        won = RandomMatch(rng, 400);
    } while (won.winner == NoWinner);
    const std::string text = FormatMatchRecord(won);

    CMatchRecord read;
    CMatch final;
    CRecordError error;
    ASSERT_TRUE(ReadMatchRecord(text, &read, &final, &error)) << error.Text() << "\n" << text;
    EXPECT_EQ(read, won);
    EXPECT_EQ(final.Winner(), won.winner);
    EXPECT_NE(text.find('#'), std::string::npos);
    EXPECT_EQ(text.back(), '\n');
    // Without its last line end it reads the same.
    ASSERT_TRUE(ReadMatchRecord(text.substr(0, text.size() - 1), &read, &final, &error))
        << error.Text();
    EXPECT_EQ(read, won);
}

TEST(MatchRecord, KeepsANameOfAnyScript)
{
    CMatchRecord record = HeaderOnly();
    record.names[RedSide] = "Åsa Ørn 李雷";
    CMatchRecord read;
    CMatch final;
    CRecordError error;
    ASSERT_TRUE(ReadMatchRecord(FormatMatchRecord(record), &read, &final, &error)) << error.Text();
    EXPECT_EQ(read, record);
    EXPECT_EQ(final, CMatch());
}

TEST(MatchRecord, RefusesADamagedHeaderWithWhereAndWhat)
{
    struct Case
    {
        std::string from, to; // the first `from` in Header becomes `to`
        int line, column;
        std::string expected; // a part of what was expected
    };
    const std::vector<Case> cases = {
        {"Valdoran3D match", "Valdoran3D game", 1, 12, "first line"},
        {"Format: 1", "Format: 2", 2, 9, "format 1"},
        {"Format: 1", "Formt: 1", 2, 5, "\"Format: ...\""},
        {"12:16:08Z", "12:16:08", 3, 26, "UTC"},
        {"2027-01-03", "2027-13-03", 3, 12, "month"},
        {"Red: Ada", "Red: Ada ", 4, 9, "not end with a space"},
        {"Red: Ada", "Red: ", 4, 6, "a value for Red"},
        {"Red: Ada", "Red: A\tda", 4, 7, "control characters"},
        {"Red: Ada", "Red: Ad\xC3", 4, 8, "UTF-8"},
        {"Red: Ada", "Red: \xC0\xAF", 4, 6, "UTF-8"},
        {"Red: Ada", "Red: Åsa\x01", 4, 9, "control"},
        {"Medium", "Middling", 7, 18, "\"Computer (Hard)\""},
        {"First: Red", "First: Blue", 8, 8, "\"Red\" or \"Green\""},
        {"Result: Not finished", "Result: Red won", 10, 8, "\"Key taken\" or \"Key home\""},
        {"Ended: Not finished\n\n", "Ended: Not finished\nR1 U\n", 11, 1, "empty line"},
        {"Ended: Not finished\n\n", "Ended: Not finished\n", 11, 1, "empty line"},
    };
    for (const Case& c : cases)
    {
        std::string text = Header;
        text.replace(text.find(c.from), c.from.size(), c.to);
        const CRecordError error = Refusal(text);
        EXPECT_EQ(error.line, c.line) << c.to << ": " << error.Text();
        EXPECT_EQ(error.column, c.column) << c.to << ": " << error.Text();
        EXPECT_NE(error.expected.find(c.expected), std::string::npos)
            << c.to << ": " << error.Text();
    }
    const std::string longName(MaxRecordNameBytes + 1, 'a');
    std::string text = Header;
    text.replace(text.find("Ada"), 3, longName);
    EXPECT_EQ(Refusal(text).column, static_cast<int>(6 + MaxRecordNameBytes));
    EXPECT_EQ(Refusal("").line, 1);
    EXPECT_NE(Refusal(std::string(MaxMatchRecordBytes + 1, 'a')).expected.find("at most"),
              std::string::npos)
        << "an oversized record is refused unread";
}

TEST(MatchRecord, RefusesAMoveTheNotationOrTheRulesDoNotAllow)
{
    // Red's die 1 (index 0) starts on square 0 showing some top face n; its
    // legal first move is n steps up. Build the cases from that.
    CMatch start;
    const int n = start.MovesAtSelection(RedSide, 0);
    const std::string up(static_cast<size_t>(n), 'U');
    struct Case
    {
        std::string move;
        int column;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"", 1, "a move"},
        {"G1 " + up, 1, "Red, whose turn"},
        {"X1 " + up, 1, "R or G"},
        {"R9 " + up, 2, "1 to 8"},
        {"R4" + up, 3, "space before the path"},
        {"R1 ", 4, "a step"},
        {"R1 " + up.substr(1) + "Q", 3 + n, "a step"},
        {"R1 " + up + "U", 4 + n, "exactly " + std::to_string(n)},
        {"R1 " + up.substr(1), 3 + n, "exactly " + std::to_string(n)},
        {"R1 UUUUUUU", 10, "at most 6"},
        {"R1 " + std::string(static_cast<size_t>(n), 'L').replace(0, 1, "R"), 4, "off the board"},
        {"R1 " + up + " x", 5 + n, "takes nothing"},
        {"R1 " + up + " #", 5 + n, "does not win"},
        {"R1 " + up + " ", 5 + n, "a mark"},
        {"R1 " + up + " x!", 6 + n, "end of the move"},
        {"R1 " + up + "\r", 4 + n, "a step"},
    };
    for (const Case& c : cases)
    {
        const CRecordError error = Refusal(Header + c.move + "\n");
        EXPECT_EQ(error.line, 12) << c.move << ": " << error.Text();
        EXPECT_EQ(error.column, c.column) << c.move << ": " << error.Text();
        EXPECT_NE(error.expected.find(c.expected), std::string::npos)
            << c.move << ": " << error.Text();
    }
    // The same move read well.
    CMatchRecord read;
    CMatch final;
    CRecordError error;
    ASSERT_TRUE(ReadMatchRecord(Header + "R1 " + up + "\n", &read, &final, &error)) << error.Text();
    ASSERT_EQ(read.moves.size(), 1u);
    EXPECT_EQ(final.SideToMove(), GreenSide);
    EXPECT_EQ(final.Piece(RedSide, 0).square, 9 * n);
    // A blank line after the moves is no move.
    EXPECT_EQ(Refusal(Header + "R1 " + up + "\n\n").line, 13);
}

TEST(MatchRecord, RefusesAResultTheMovesDoNotReach)
{
    std::mt19937 rng(11);
    CMatchRecord won;
    do
    {
        won = RandomMatch(rng, 400);
    } while (won.winner == NoWinner);
    const std::string text = FormatMatchRecord(won);

    // Another winner, another ending, or the winning line left out.
    CMatchRecord other = won;
    other.winner = 1 - won.winner;
    EXPECT_EQ(Refusal(FormatMatchRecord(other)).line, 9);
    other = won;
    other.ending =
        won.ending == MatchEnding::KeyTaken ? MatchEnding::KeyHome : MatchEnding::KeyTaken;
    EXPECT_EQ(Refusal(FormatMatchRecord(other)).line, 9);
    const size_t lastLine = text.rfind('\n', text.size() - 2);
    EXPECT_EQ(Refusal(text.substr(0, lastLine + 1)).line, 9);
    // A move after the win.
    const int lines = static_cast<int>(std::count(text.begin(), text.end(), '\n'));
    const CRecordError after = Refusal(text + "R1 U\n");
    EXPECT_EQ(after.line, lines + 1) << after.Text();
    EXPECT_NE(after.expected.find("end of the record"), std::string::npos) << after.Text();
}

// A thousand random matches, the computer against itself with a seeded
// choice among the legal moves: each record written reads back as the same
// record and the same match, and its replay ends in the recorded result.
TEST(MatchRecord, ThousandRandomMatchesReadBackAsWritten)
{
    std::mt19937 rng(2027);
    int won = 0;
    for (int n = 0; n < 1000; ++n)
    {
        const CMatchRecord record = RandomMatch(rng, 300);
        won += record.winner != NoWinner;
        const std::string text = FormatMatchRecord(record);
        CMatchRecord read;
        CMatch final;
        CRecordError error;
        ASSERT_TRUE(ReadMatchRecord(text, &read, &final, &error)) << n << ": " << error.Text();
        ASSERT_EQ(read, record) << n;
        ASSERT_EQ(FormatMatchRecord(read), text) << n;
        CMatch replayed;
        int winner = NoWinner;
        MatchEnding ending = MatchEnding::NotFinished;
        ASSERT_TRUE(ReplayMoves(read.firstSide, read.moves, &replayed, &winner, &ending));
        ASSERT_EQ(replayed, final) << n;
        ASSERT_EQ(winner, record.winner) << n;
        ASSERT_EQ(ending, record.ending) << n;
        ASSERT_EQ(final.Soundness(), "") << n;
    }
    EXPECT_GT(won, 500) << "most random matches end in a win within 300 moves";
}
