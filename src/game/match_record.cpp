// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/match_record.h"

#include <algorithm>
#include <array>
#include <utility>

namespace
{
// Turns a match into a line-based text record and back, and accepts a text only if its moves can
// be played under the match rules. Reading goes through CReader, which checks the header in a
// fixed order, parses each move line and replays it at once on a CMatch, then compares the ending
// reached with the one stated. PlayRecorded is the shared replay step for reading, for ReplayMoves
// and for working out whose move each line is. The writer and the reader depend on the same words
// and column layout, so a change to one needs the same change in the other.
constexpr const char* TitleLine = "Valdoran3D match record";
// Indexed by side. The same words serve as header keys, as values and in error messages.
constexpr const char* SideWords[2] = {"Red", "Green"};
// Used both as a result and as an ending, so the two header lines share one wording.
constexpr const char* NotFinishedWords = "Not finished";
constexpr const char* DrawWords = "Draw";

// Red's view letters, as red's arrow keys step.
constexpr char DirLetter(StepDir d)
{
    // Has to stay the exact inverse of LetterDir. The '?' for any other value is not a letter
    // LetterDir knows, so a line holding it is refused on reading.
    switch (d)
    {
    case NextRow:
        return 'U';
    case PrevRow:
        return 'D';
    case NextColumn:
        return 'L';
    case PrevColumn:
        return 'R';
    default:
        return '?';
    }
}

constexpr StepDir LetterDir(char c)
{
    // Capitals only: a lower-case letter gives NoStep, which CReader::Move reports as a bad step.
    switch (c)
    {
    case 'U':
        return NextRow;
    case 'D':
        return PrevRow;
    case 'L':
        return NextColumn;
    case 'R':
        return PrevColumn;
    default:
        return NoStep;
    }
}

// The piece's number in a record: K for the key, 1..8 for the dice by the
// column they start on, the key's left out.
char PieceChar(int index)
{
    if (index == KeyIndex)
    {
        return 'K';
    }
    // Indexes above the key's move down by one so that the digits run from 1 to 8 without a gap;
    // index KeyIndex + 1 gets the digit that KeyIndex itself would have had.
    return static_cast<char>('1' + (index < KeyIndex ? index : index - 1));
}

// Inverse of PieceChar: digits at or past the key's place skip over it by adding 1. Any other
// character gives -1, which callers must test before using the result as an index.
int PieceIndexOfChar(char c)
{
    if (c == 'K')
    {
        return KeyIndex;
    }
    if (c >= '1' && c <= '8')
    {
        const int n = c - '1';
        return n < KeyIndex ? n : n + 1;
    }
    return -1;
}

const char* EndingText(MatchEnding ending)
{
    // These words must match the list of choices for "Ended" in CReader::Read letter for letter,
    // or a written record cannot be read back.
    switch (ending)
    {
    case MatchEnding::KeyTaken:
        return "Key taken";
    case MatchEnding::KeyHome:
        return "Key home";
    case MatchEnding::Resigned:
        return "Resigned";
    case MatchEnding::AgreedDraw:
        return "Agreed draw";
    case MatchEnding::NoMoves:
        return "No moves";
    default:
        return NotFinishedWords;
    }
}

const char* RefusalWords(StepRefusal refusal)
{
    // Each phrase is appended to the step error in PlayRecorded. Refusals without a phrase of
    // their own get the general one.
    switch (refusal)
    {
    case RefusedMatchOver:
        return "the match was already won";
    case RefusedThirdSegment:
        return "a move turns at most once";
    case RefusedReversal:
        return "a step straight back";
    case RefusedNoMovesLeft:
        return "the piece has no step left";
    case RefusedOffBoard:
        return "off the board";
    case RefusedOccupied:
        return "onto or over one of its own side's pieces";
    case RefusedEarlyCapture:
        return "onto a piece before the last step";
    default:
        return "a step the rules refuse";
    }
}

// Why one move cannot be replayed: the column within the move's text
// (0-based, bytes: a move line is ASCII) and what was expected there.
struct CMoveFault
{
    // CReader passes this to Fail as a byte offset, and ColumnOf then makes it a column counted
    // from 1.
    int column = 0;
    std::string expected;
};

// Plays one recorded move on `match` through selection and steps. On a
// refusal fills `fault` (columns as the writer lays the move out) and may
// have changed `match`: callers replay on a copy.
bool PlayRecorded(CMatch& match, const CRecordedMove& move, MatchEnding* ending, CMoveFault* fault)
{
    if (match.IsOver())
    {
        *fault = {0, "the end of the record: the match ended with the move before"};
        return false;
    }
    const int side = match.SideToMove();
    // Select also fixes movesLeft from the current top face, which the length test below needs.
    // The range test guards indexes that did not come from the parser.
    if (move.index < 0 || move.index >= PiecesPerSide || !match.Select(move.index))
    {
        *fault = {1, "a piece of " + std::string(SideWords[side]) + "'s still on the board"};
        return false;
    }
    // Columns 0 to 2 hold side, piece and space, so step k stands at 3 + k. With 2 steps owed and
    // 4 given, the fault is at 3 + 2 = 5, the first step too many; with 3 owed and 1 given it is
    // at 4, just past the path.
    if (move.steps != match.Move().movesLeft)
    {
        *fault = {3 + std::min<int>(move.steps, match.Move().movesLeft),
                  "a path of exactly " + std::to_string(match.Move().movesLeft) +
                      (match.Move().movesLeft == 1 ? " step" : " steps") +
                      " (the piece's top face when selected)"};
        return false;
    }
    // Declared outside the loop because only the last step can take or win, and its outcome is
    // examined afterwards. The length test ensures at least one step is made and that the last one
    // ends the move.
    CStepOutcome outcome;
    for (int k = 0; k < move.steps; ++k)
    {
        const StepRefusal refusal = match.Step(move.path[k], &outcome);
        if (refusal != StepAllowed)
        {
            *fault = {3 + k,
                      std::string("a step the rules allow, not one ") + RefusalWords(refusal)};
            return false;
        }
    }
    const bool takes = outcome.taken >= 0;
    // The path ends before column 3 + steps, where the space goes, and marks start one later. For
    // "R3 UU x" that is 4 + 2 = 6. A missing mark is reported one column earlier, at the end of
    // the path.
    const int marksColumn = 4 + move.steps;
    if (takes != move.takes)
    {
        *fault = {takes ? marksColumn - 1 : marksColumn,
                  takes ? "the mark x: this move takes a piece"
                        : "no mark x: this move takes nothing"};
        return false;
    }
    if (outcome.won != move.wins)
    {
        *fault = {outcome.won ? marksColumn - 1 : marksColumn,
                  outcome.won ? "the mark #: this move wins" : "no mark #: this move does not win"};
        return false;
    }
    // A move that takes the key counts as KeyTaken even if it also brings the mover's key home,
    // the same choice CMatch::Ending makes. The rule for a side without moves is applied only when
    // nobody has won; otherwise ending keeps the caller's value.
    if (outcome.won)
    {
        *ending = outcome.taken == KeyIndex ? MatchEnding::KeyTaken : MatchEnding::KeyHome;
    }
    else if (ApplyNoMoveRule(&match) == NoMoveOutcome::Drawn)
    {
        *ending = MatchEnding::NoMoves;
    }
    return true;
}

// Counts characters, not bytes, for a column.
int ColumnOf(std::string_view line, size_t byte)
{
    // Columns start at 1, and an offset past the end of the line stops just after its last
    // character.
    int column = 1;
    for (size_t i = 0; i < byte && i < line.size(); ++i)
    {
        // Continuation bytes have the form 10xxxxxx and add nothing. For a two-byte letter such as
        // C3 A9, byte offset 2 gives column 2.
        column += (static_cast<unsigned char>(line[i]) & 0xC0) != 0x80;
    }
    return column;
}

// The byte where the text stops being well-formed UTF-8 without control
// characters, or npos.
size_t BadTextAt(std::string_view s)
{
    size_t i = 0;
    while (i < s.size())
    {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        // This also refuses a carriage return, so header values in a text with CR LF line ends
        // fail here.
        if (c < 0x20 || c == 0x7F)
        {
            return i;
        }
        if (c < 0x80)
        {
            ++i;
            continue;
        }
        int more = 0;
        uint32_t code = 0;
        // C0 and C1 are left out because they could only start overlong forms. Stray continuation
        // bytes and lead bytes from F5 up match no branch and are refused too.
        if (c >= 0xC2 && c <= 0xDF)
        {
            more = 1;
            code = c & 0x1F;
        }
        else if (c >= 0xE0 && c <= 0xEF)
        {
            more = 2;
            code = c & 0x0F;
        }
        else if (c >= 0xF0 && c <= 0xF4)
        {
            more = 3;
            code = c & 0x07;
        }
        else
        {
            return i;
        }
        // The sequence is cut off by the end of the text. With E2 82 as the last two bytes, more
        // is 2 and 0 + 2 >= 2, so the lead byte is reported and nothing is read past the end.
        if (i + static_cast<size_t>(more) >= s.size())
        {
            return i;
        }
        for (int k = 1; k <= more; ++k)
        {
            const unsigned char t = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
            if ((t & 0xC0) != 0x80)
            {
                return i;
            }
            // Each continuation byte adds six bits: C3 A9 starts as 3 and becomes (3 << 6) | 0x29
            // = 0xE9.
            code = (code << 6) | (t & 0x3F);
        }
        // Overlong forms, surrogates, past U+10FFFF, and the C1 controls.
        if ((more == 2 && (code < 0x800 || (code >= 0xD800 && code <= 0xDFFF))) ||
            (more == 3 && (code < 0x10000 || code > 0x10FFFF)) || (code >= 0x80 && code < 0xA0))
        {
            // Reached by E0 80 80, which decodes to 0 and is overlong, and by ED A0 80, which
            // decodes to the surrogate D800. The offset returned is that of the lead byte.
            return i;
        }
        i += static_cast<size_t>(more) + 1;
    }
    return std::string_view::npos;
}

// Walks the text line by line and stops at the first error. It holds views into the caller's text
// and copies none of it, so that text must outlive the reader.
class CReader
{
  public:
    explicit CReader(std::string_view text) : m_text(text) {}

    // Returns false so that callers can report and leave in one statement. The position comes from
    // the current line, so a caller that wants to blame another line must change m_lineNumber and
    // m_line first.
    bool Fail(size_t byte, std::string expected)
    {
        m_error.line = m_lineNumber;
        m_error.column = ColumnOf(m_line, byte);
        m_error.expected = std::move(expected);
        return false;
    }

    // The next line, without its LF; false at the end of the text.
    bool NextLine()
    {
        // At the end of the text m_line and m_lineNumber keep their old values. A final LF does
        // not produce an extra empty line, so a text reads the same with or without it.
        if (m_pos >= m_text.size())
        {
            return false;
        }
        const size_t end = m_text.find('\n', m_pos);
        const size_t stop = end == std::string_view::npos ? m_text.size() : end;
        m_line = m_text.substr(m_pos, stop - m_pos);
        m_pos = end == std::string_view::npos ? m_text.size() : end + 1;
        ++m_lineNumber;
        return true;
    }

    bool AtEnd() const { return m_pos >= m_text.size(); }

    // A header line "Key: value"; `value` is what follows.
    bool Field(const char* key, std::string_view* value)
    {
        const std::string prefix = std::string(key) + ": ";
        if (!NextLine())
        {
            // NextLine did not advance, so the count is raised by hand and the line emptied: the
            // error then points at column 1 of the line that should have followed.
            ++m_lineNumber;
            m_line = {};
            return Fail(0, "the line \"" + prefix + "...\"");
        }
        for (size_t i = 0; i < prefix.size(); ++i)
        {
            // Comparing character by character puts the error at the first difference instead of
            // at the start of the line.
            if (i >= m_line.size() || m_line[i] != prefix[i])
            {
                return Fail(i, "the line \"" + prefix + "...\"");
            }
        }
        *value = m_line.substr(prefix.size());
        // The offset found is relative to the value, so the prefix length is added back for the
        // report.
        const size_t bad = BadTextAt(*value);
        if (bad != std::string_view::npos)
        {
            return Fail(prefix.size() + bad, "UTF-8 text without control characters");
        }
        // Callers rely on a value never being empty; Name reads its first and last character
        // without a test.
        if (value->empty())
        {
            return Fail(prefix.size(), std::string("a value for ") + key);
        }
        return true;
    }

    // One of `choices` as the whole value.
    template <size_t N>
    bool Choice(const char* key, const std::array<const char*, N>& choices, int* chosen)
    {
        // Writes the position of the match to chosen. Read casts some of these positions to enums,
        // so the order of a choice list is part of its meaning.
        std::string_view value;
        if (!Field(key, &value))
        {
            return false;
        }
        std::string list;
        for (size_t i = 0; i < N; ++i)
        {
            // The whole value must match exactly, including case and spaces.
            if (value == choices[i])
            {
                *chosen = static_cast<int>(i);
                return true;
            }
            // Builds the message as it goes: three choices come out as "A", "B" or "C". It is used
            // only if none matches.
            list += (i == 0       ? ""
                     : i + 1 == N ? " or "
                                  : ", ") +
                    std::string("\"") + choices[i] + "\"";
        }
        // The value starts after the key, the colon and the space, hence the 2.
        return Fail(std::string(key).size() + 2, list);
    }

    bool Read(CMatchRecord* out, CMatch* final);

    const CRecordError& Error() const { return m_error; }

  private:
    std::string_view m_text;
    // Start of the next unread line.
    size_t m_pos = 0;
    std::string_view m_line;
    // 0 until the first line is read, then the number of the current line counted from 1.
    int m_lineNumber = 0;
    // Meaningful only after a method has returned false through Fail or the size test in Read.
    CRecordError m_error;

    bool Name(int side, std::string* name);
    bool Date(std::string* date);
    bool Move(CRecordedMove* move);
};

bool CReader::Name(int side, std::string* name)
{
    std::string_view value;
    if (!Field(SideWords[side], &value))
    {
        return false;
    }
    // Offset of the value within the line, past "Red: " or "Green: ".
    const size_t start = std::string(SideWords[side]).size() + 2;
    // The limit is in bytes, so a name with accented letters may hold fewer characters than the
    // number in the message.
    if (value.size() > MaxRecordNameBytes)
    {
        return Fail(start + MaxRecordNameBytes, "the end of the name (at most " +
                                                    std::to_string(MaxRecordNameBytes) + " bytes)");
    }
    if (value.front() == ' ')
    {
        return Fail(start, "a name that does not start with a space");
    }
    if (value.back() == ' ')
    {
        return Fail(start + value.size() - 1, "a name that does not end with a space");
    }
    *name = value;
    return true;
}

bool CReader::Date(std::string* date)
{
    std::string_view value;
    if (!Field("Date", &value))
    {
        return false;
    }
    // YYYY-MM-DDTHH:MM:SSZ
    constexpr std::string_view Shape = "0000-00-00T00:00:00Z";
    const size_t start = 6;
    // A '0' in the shape stands for any digit and every other character for itself. A value that
    // is too short fails at its own end, so after the loop only a longer one is left to refuse.
    for (size_t i = 0; i < Shape.size(); ++i)
    {
        const bool digit = Shape[i] == '0';
        const bool ok =
            i < value.size() && (digit ? value[i] >= '0' && value[i] <= '9' : value[i] == Shape[i]);
        if (!ok)
        {
            return Fail(start + i, "a date and time in UTC as 2027-01-31T18:05:00Z");
        }
    }
    if (value.size() != Shape.size())
    {
        return Fail(start + Shape.size(), "the end of the line after the date");
    }
    // Needs no checks, since the shape test has proved these positions to be digits. For
    // 2027-01-31T18:05:00Z, number(5, 2) is 1, number(8, 2) is 31 and number(11, 2) is 18.
    auto number = [&](size_t at, size_t n)
    {
        int v = 0;
        for (size_t i = 0; i < n; ++i)
        {
            v = v * 10 + (value[at + i] - '0');
        }
        return v;
    };
    const int month = number(5, 2);
    const int day = number(8, 2);
    if (month < 1 || month > 12)
    {
        return Fail(start + 5, "a month from 01 to 12");
    }
    if (day < 1 || day > 31)
    {
        return Fail(start + 8, "a day from 01 to 31");
    }
    // A second of 60 is let through for leap seconds.
    if (number(11, 2) > 23 || number(14, 2) > 59 || number(17, 2) > 60)
    {
        return Fail(start + 11, "a time from 00:00:00 to 23:59:60");
    }
    *date = value;
    return true;
}

// Checks the form of the line only. Whether the side letter fits the turn is tested in Read, and
// whether the path is legal in PlayRecorded.
bool CReader::Move(CRecordedMove* move)
{
    const std::string_view s = m_line;
    *move = {};
    // An empty line is refused here as well, so none may stand between the moves or after them.
    if (s.empty() || (s[0] != 'R' && s[0] != 'G'))
    {
        return Fail(0, "a move: R or G, then the piece (1 to 8, or K)");
    }
    if (s.size() < 2 || PieceIndexOfChar(s[1]) < 0)
    {
        return Fail(1, "the piece: 1 to 8 for a die, K for the key");
    }
    move->index = static_cast<int8_t>(PieceIndexOfChar(s[1]));
    if (s.size() < 3 || s[2] != ' ')
    {
        return Fail(2, "a space before the path");
    }
    size_t i = 3;
    while (i < s.size() && s[i] != ' ')
    {
        const StepDir d = LetterDir(s[i]);
        if (d == NoStep)
        {
            return Fail(i, "a step: U, D, L or R");
        }
        // Tested before the write, so a path that is too long is reported at its first extra
        // letter and never overruns the array.
        if (move->steps == MaxMoveSteps)
        {
            return Fail(i, "the end of the path (at most 6 steps)");
        }
        move->path[move->steps++] = d;
        ++i;
    }
    if (move->steps == 0)
    {
        return Fail(i, "a step: U, D, L or R");
    }
    // A quiet move ends right after its path.
    if (i == s.size())
    {
        return true;
    }
    ++i; // the space
    // The order is fixed: for "#x" the # is read as the win mark and the x left over fails the end
    // test below.
    if (i < s.size() && s[i] == 'x')
    {
        move->takes = true;
        ++i;
    }
    if (i < s.size() && s[i] == '#')
    {
        move->wins = true;
        ++i;
    }
    // Having read a space, the line must carry a mark, so a trailing space is an error.
    if (!move->takes && !move->wins)
    {
        return Fail(i, "a mark: x (takes), # (wins) or x#");
    }
    if (i != s.size())
    {
        return Fail(i, "the end of the move");
    }
    return true;
}

bool CReader::Read(CMatchRecord* out, CMatch* final)
{
    // Tested before any parsing, so the work done on an oversized text stays small.
    if (m_text.size() > MaxMatchRecordBytes)
    {
        m_error = {1, 1, "a record of at most " + std::to_string(MaxMatchRecordBytes) + " bytes"};
        return false;
    }
    // Filled locally and handed over only after every check has passed, so a refused text leaves
    // out and final as they were.
    CMatchRecord record;
    if (!NextLine() || m_line != TitleLine)
    {
        // An empty text never counted a line, so the number is set by hand before the error is
        // placed.
        m_lineNumber = 1;
        size_t at = 0;
        const std::string_view title = TitleLine;
        while (at < m_line.size() && at < title.size() && m_line[at] == title[at])
        {
            ++at;
        }
        return Fail(at, std::string("the first line \"") + TitleLine + "\"");
    }
    std::string_view value;
    if (!Field("Format", &value))
    {
        return false;
    }
    // Compared as text, so a number written with a leading zero or a trailing space does not pass.
    if (value != std::to_string(MatchRecordFormat))
    {
        return Fail(8, "format " + std::to_string(MatchRecordFormat) +
                           " (a record of another format needs another version of the program)");
    }
    if (!Date(&record.date))
    {
        return false;
    }
    // The position is cast to SidePlayer, so the order must follow that enum, and the words must
    // be those SidePlayerText writes.
    constexpr std::array<const char*, 4> Players = {"Person", "Computer (Easy)",
                                                    "Computer (Medium)", "Computer (Hard)"};
    for (int side = RedSide; side <= GreenSide; ++side)
    {
        if (!Name(side, &record.names[side]))
        {
            return false;
        }
        int player = 0;
        if (!Choice((std::string(SideWords[side]) + " played by").c_str(), Players, &player))
        {
            return false;
        }
        record.playedBy[side] = static_cast<SidePlayer>(player);
    }
    // The positions serve directly as side numbers, 0 for red and 1 for green.
    if (!Choice("First", std::array<const char*, 2>{"Red", "Green"}, &record.firstSide))
    {
        return false;
    }
    int result = 0;
    if (!Choice("Result",
                std::array<const char*, 4>{"Red won", "Green won", NotFinishedWords, DrawWords},
                &result))
    {
        return false;
    }
    // Kept because a result that disagrees with the moves is noticed only after the last move
    // line.
    const int resultLine = m_lineNumber;
    // Positions 0 and 1 are the winning side itself; 2 is an unfinished match and 3 a draw, both
    // without a winner.
    record.winner = result >= 2 ? NoWinner : result;
    int ending = 0;
    if (!Choice("Ended",
                std::array<const char*, 6>{NotFinishedWords, "Key taken", "Key home", "Resigned",
                                           "Agreed draw", "No moves"},
                &ending))
    {
        return false;
    }
    // The choice list must stand in the order of MatchEnding for this cast to hold.
    record.ending = static_cast<MatchEnding>(ending);
    const bool drawn =
        record.ending == MatchEnding::AgreedDraw || record.ending == MatchEnding::NoMoves;
    // The three tests make result and ending fit each other before any replay: unfinished goes
    // with unfinished, a draw with a drawn ending, a win with a key or a resignation. Offset 7 is
    // the length of "Ended: ".
    if (result == 2 && record.ending != MatchEnding::NotFinished)
    {
        return Fail(7, "\"Not finished\", as the result says");
    }
    if (result == 3 && !drawn)
    {
        return Fail(7, "how the match was drawn: \"Agreed draw\" or \"No moves\"");
    }
    if (result < 2 && (drawn || record.ending == MatchEnding::NotFinished))
    {
        return Fail(7, "how the match was won: \"Key taken\", \"Key home\" or \"Resigned\"");
    }
    const int endingLine = m_lineNumber;
    if (!NextLine() || !m_line.empty())
    {
        // An unchanged number means the text ended here, so the error is moved to the line after
        // it. Otherwise a line was read that was not empty.
        if (m_lineNumber == endingLine)
        {
            ++m_lineNumber;
            m_line = {};
        }
        return Fail(0, "an empty line after the header");
    }

    CMatch match = CMatch::Starting(record.firstSide);
    MatchEnding replayed = MatchEnding::NotFinished;
    while (NextLine())
    {
        CRecordedMove move;
        if (!Move(&move))
        {
            return false;
        }
        // The replayed match decides whose turn it is, so a side that had to pass is handled
        // without a mark in the record.
        const std::string side = match.SideToMove() == RedSide ? "R" : "G";
        if (std::string_view(&m_line[0], 1) != side)
        {
            // A winner stays the side to move, so a further line by the loser is caught here and
            // one by the winner in PlayRecorded, with the same message.
            if (match.IsOver())
            {
                return Fail(0, "the end of the record: the match ended with the move before");
            }
            return Fail(0, "a move of " + std::string(SideWords[match.SideToMove()]) +
                               ", whose turn it is");
        }
        CMoveFault fault;
        // Replaying each line as it is read means an illegal move is reported on its own line.
        if (!PlayRecorded(match, move, &replayed, &fault))
        {
            return Fail(static_cast<size_t>(fault.column), fault.expected);
        }
        record.moves.push_back(move);
    }
    // A resignation or an agreed draw ends a match the moves left unfinished.
    const bool agreed =
        record.ending == MatchEnding::Resigned || record.ending == MatchEnding::AgreedDraw;
    // If the moves have already won the match, the stated resignation or draw is not applied, and
    // the comparison below refuses the record.
    if (agreed && !match.IsOver())
    {
        match.SetEnding(record.ending, record.winner);
        replayed = record.ending;
    }
    // The header is believed only where the moves bear it out: a win claimed by key fails if the
    // replay did not reach it, and so does "Not finished" after a winning move.
    if (match.Winner() != record.winner || replayed != record.ending)
    {
        // The current line is by now the last one, so the error is sent back to the result line.
        m_lineNumber = resultLine;
        m_line = {};
        const std::string won = IsSide(match.Winner())
                                    ? std::string(SideWords[match.Winner()]) + " won"
                                    : (match.IsDrawn() ? DrawWords : NotFinishedWords);
        return Fail(8, "the result the moves reach: \"" + won + "\", ended \"" +
                           EndingText(replayed) + "\"");
    }
    *out = std::move(record);
    *final = match;
    return true;
}
} // namespace

CRecordedMove RecordedMoveOf(const CMove& move)
{
    CRecordedMove recorded;
    recorded.index = move.index;
    recorded.steps = static_cast<int8_t>(move.Steps());
    // The second bound keeps the copy inside path.
    for (int k = 0; k < move.Steps() && k < MaxMoveSteps; ++k)
    {
        recorded.path[k] = move.StepAt(k);
    }
    recorded.takes = move.captures;
    recorded.wins = move.wins;
    return recorded;
}

std::string CRecordError::Text() const
{
    return "line " + std::to_string(line) + ", column " + std::to_string(column) + ": expected " +
           expected;
}

// CReader::Read looks for these exact words, so a change here needs the same change in its list.
const char* SidePlayerText(SidePlayer player)
{
    switch (player)
    {
    case ComputerEasy:
        return "Computer (Easy)";
    case ComputerMedium:
        return "Computer (Medium)";
    case ComputerHard:
        return "Computer (Hard)";
    default:
        return "Person";
    }
}

// Replays moves already in memory. The outputs final, winner and ending are written only on
// success, and bad, which may be null, only on failure. Resignations and agreed draws are not
// moves, so ending stays NotFinished for them and the caller has to add them.
bool ReplayMoves(int firstSide, const std::vector<CRecordedMove>& moves, CMatch* final, int* winner,
                 MatchEnding* ending, size_t* bad)
{
    CMatch match = CMatch::Starting(firstSide);
    MatchEnding reached = MatchEnding::NotFinished;
    for (size_t i = 0; i < moves.size(); ++i)
    {
        CMoveFault fault;
        if (!PlayRecorded(match, moves[i], &reached, &fault))
        {
            if (bad != nullptr)
            {
                *bad = i;
            }
            return false;
        }
    }
    *final = match;
    *winner = match.Winner();
    *ending = reached;
    return true;
}

// A green die with digit 3 stepping up, up, left and taking a piece gives "G3 UUL x". PlayRecorded
// computes its fault columns from this layout.
std::string FormatRecordedMove(const CRecordedMove& move, int side)
{
    std::string text;
    text += side == GreenSide ? 'G' : 'R';
    text += PieceChar(move.index);
    text += ' ';
    for (int k = 0; k < move.steps && k < MaxMoveSteps; ++k)
    {
        text += DirLetter(move.path[k]);
    }
    // The space is written only when a mark follows, because the reader refuses a line that ends
    // in a space.
    if (move.takes || move.wins)
    {
        text += ' ';
        if (move.takes)
        {
            text += 'x';
        }
        if (move.wins)
        {
            text += '#';
        }
    }
    return text;
}

std::string FormatMatchRecord(const CMatchRecord& record)
{
    std::string text;
    // Only an estimate to save reallocations; the longest move line, such as "R3 UUUUUU x#" with
    // its LF, takes 13 bytes.
    text.reserve(240 + record.moves.size() * 12);
    text += TitleLine;
    text += "\nFormat: " + std::to_string(record.format);
    text += "\nDate: " + record.date;
    for (int side = RedSide; side <= GreenSide; ++side)
    {
        text += std::string("\n") + SideWords[side] + ": " + record.names[side];
        text += std::string("\n") + SideWords[side] +
                " played by: " + SidePlayerText(record.playedBy[side]);
    }
    // An unknown first side is written as red, the same fallback RecordedMoveSides uses below.
    text += std::string("\nFirst: ") + SideWords[IsSide(record.firstSide) ? record.firstSide : 0];
    const bool drawn =
        record.ending == MatchEnding::AgreedDraw || record.ending == MatchEnding::NoMoves;
    text += "\nResult: ";
    // The winner takes precedence; the ending is looked at only to tell a draw from an unfinished
    // match.
    text += IsSide(record.winner) ? std::string(SideWords[record.winner]) + " won"
                                  : (drawn ? DrawWords : NotFinishedWords);
    text += std::string("\nEnded: ") + EndingText(record.ending);
    // The second LF makes the empty line that the reader demands after the header, even when no
    // moves follow.
    text += "\n\n";
    // The side of each move is the replay's: a side with no move passes.
    const std::vector<int> sides = RecordedMoveSides(record.firstSide, record.moves);
    for (size_t i = 0; i < record.moves.size(); ++i)
    {
        // sides has one entry for each move, so the shared index is in range.
        text += FormatRecordedMove(record.moves[i], sides[i]);
        text += '\n';
    }
    return text;
}

std::vector<int> RecordedMoveSides(int firstSide, const std::vector<CRecordedMove>& moves)
{
    return RecordedMoveSides(CMatch::Starting(IsSide(firstSide) ? firstSide : RedSide), moves);
}

// Replays the moves to learn who makes each one, which plain alternation gets wrong after a pass.
// From the first move that cannot be replayed on, it falls back to alternating, so the result
// still has one entry per move.
std::vector<int> RecordedMoveSides(const CMatch& start, const std::vector<CRecordedMove>& moves)
{
    std::vector<int> sides;
    sides.reserve(moves.size());
    CMatch match = start;
    bool replaying = true;
    int side = start.SideToMove();
    for (const CRecordedMove& move : moves)
    {
        if (replaying)
        {
            // Must be read before PlayRecorded, which hands over the turn.
            side = match.SideToMove();
            MatchEnding reached = MatchEnding::NotFinished;
            CMoveFault fault;
            replaying = PlayRecorded(match, move, &reached, &fault);
        }
        sides.push_back(side);
        // Matters only once the replay has stopped; until then the next round overwrites it with
        // the match's own turn.
        side = 1 - side;
    }
    return sides;
}

bool ReadMatchRecord(std::string_view text, CMatchRecord* record, CMatch* final,
                     CRecordError* error)
{
    CReader reader(text);
    // On success error is not written; on failure record and final are not.
    if (!reader.Read(record, final))
    {
        *error = reader.Error();
        return false;
    }
    return true;
}
