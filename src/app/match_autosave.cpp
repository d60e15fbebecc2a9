// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/match_autosave.h"

#include "app/match_start.h"
#include "common/log.h"
#include "common/match_state.h"
#include "common/replay_state.h"
#include "common/settings.h"
#include "common/translate.h"
#include "platform/sys_files.h"
#include "platform/sys_paths.h"
#include "ui/menu.h"

#include <ctime>

namespace
{
// Keeps the match at one computer on disk and takes it up again. AutosaveMatch compares the
// session's move count and ending with those in the shared autosave value and writes a record when
// they differ. BeginMatchRecord and ContinueMatchRecord set that value when a match starts, so one
// of them must run before the match is autosaved. FindResumableMatch reads the file back strictly,
// and both the menu's row and ResumeSavedMatch rest on its answer.
constexpr const char* DataFolder = "valdoran3d";
constexpr const char* SavedMatchName = "match.txt";
constexpr const char* LastMatchName = "last-match.txt";

struct CAutosave
{
    std::string date;
    // The move count and ending at the last write; together they tell whether the match has
    // changed.
    size_t savedMoves = 0;
    MatchEnding savedEnding = MatchEnding::NotFinished;
    // Set once the finished match has been dealt with, and cleared when a move is taken back and
    // play goes on.
    bool finishedKept = false;
    std::string refusedText; // the damaged saved match already named in the log
};

CAutosave autosave;

std::string InDataFolder(const char* name)
{
    const std::string data = SysUserDataDirectory();
    // The directory and folder name are joined without a slash, so SysUserDataDirectory's answer
    // must end in one. An empty answer gives an empty path, which the callers take as no place to
    // save.
    return data.empty() ? std::string() : data + DataFolder + "/" + name;
}

std::string UtcNow()
{
    const std::time_t now = std::time(nullptr);
    std::tm parts{};
    gmtime_r(&now, &parts);
    // The format gives 20 characters for a four-digit year, which fits with its end mark.
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &parts);
    return text;
}

// A name the record can hold: control characters dropped, spaces trimmed,
// cut to the record's length on a character's boundary; "Player" when
// nothing is left.
std::string RecordName(const std::string& name)
{
    std::string kept;
    for (const char c : name)
    {
        // Bytes from 0x80 up pass, so UTF-8 names survive; the cast keeps them from comparing as
        // negative.
        if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7F)
        {
            kept += c;
        }
    }
    while (!kept.empty() && kept.back() == ' ')
    {
        kept.pop_back();
    }
    const size_t first = kept.find_first_not_of(' ');
    kept = first == std::string::npos ? std::string() : kept.substr(first);
    if (kept.size() > MaxRecordNameBytes)
    {
        size_t cut = MaxRecordNameBytes;
        // Bytes of the form 10xxxxxx continue a UTF-8 character. If the first byte past the limit
        // is one, the cut would split that character, so it moves back to the character's first
        // byte and drops it whole. Reading kept[cut] is in range because the name is longer than
        // the limit.
        while (cut > 0 && (static_cast<unsigned char>(kept[cut]) & 0xC0) == 0x80)
        {
            --cut;
        }
        kept.resize(cut);
        // The cut can leave a space at the end that was inside the longer name.
        while (!kept.empty() && kept.back() == ' ')
        {
            kept.pop_back();
        }
    }
    return kept.empty() ? std::string("Player") : kept;
}

} // namespace

CMatchRecord CurrentMatchRecord()
{
    CMatchRecord record;
    record.date = autosave.date;
    for (int side = RedSide; side <= GreenSide; ++side)
    {
        record.names[side] = RecordName(settings.GetPlayerName(side));
        record.playedBy[side] = matchSession->PlayedBy(side);
    }
    record.firstSide = matchSession->FirstSide();
    record.moves = matchSession->Moves();
    // A resignation or agreed draw is the match's, not the moves'.
    record.winner = matchSession->Match().Winner();
    record.ending = matchSession->Match().Ending();
    return record;
}

namespace
{
bool Write(const std::string& path, const std::string& text)
{
    // The path must contain a slash: what stands before the last one is the folder to create. When
    // that fails, the file is not attempted.
    const std::string folder = path.substr(0, path.rfind('/'));
    if (!SysMakeDirectories(folder) || !SysReplaceFile(path, text))
    {
        LogLine("The match could not be saved to " + path + ".");
        return false;
    }
    return true;
}
} // namespace

std::string SavedMatchPath()
{
    return InDataFolder(SavedMatchName);
}

std::string LastMatchPath()
{
    return InDataFolder(LastMatchName);
}

void BeginMatchRecord()
{
    autosave.date = UtcNow();
    // Zero moves and NotFinished equal a fresh match, so AutosaveMatch does nothing until the
    // first move.
    autosave.savedMoves = 0;
    autosave.savedEnding = MatchEnding::NotFinished;
    autosave.finishedKept = false;
}

void ContinueMatchRecord(const CMatchRecord& record)
{
    autosave.date = record.date;
    // Counts the record as already written, so the same position is not saved again right after it
    // is loaded.
    autosave.savedMoves = record.moves.size();
    autosave.savedEnding = record.ending;
    autosave.finishedKept = record.ending != MatchEnding::NotFinished;
}

void ForgetMatchRecord()
{
    autosave = CAutosave{};
}

bool AutosaveMatch()
{
    // A replay's positions are the record's, not a match to resume.
    const MatchEnding ending = matchSession->Match().Ending();
    // The ending is compared as well as the count, because a resignation changes no moves. With 7
    // moves saved and 7 made, nothing is written; taking one back gives 6 and writes again.
    if (screen->mode == MainMenu || settings.network.networkGame || replayState.active ||
        !matchSession->MovesKnown() ||
        (matchSession->Moves().size() == autosave.savedMoves && ending == autosave.savedEnding) ||
        (autosave.finishedKept && ending != MatchEnding::NotFinished))
    {
        return false;
    }
    autosave.finishedKept = false; // a finished match taken back goes on
    const std::string saved = SavedMatchPath();
    if (saved.empty())
    {
        return false;
    }
    // Noted before the write, so a failed write is logged once and not on each pass; the next
    // change tries again.
    autosave.savedMoves = matchSession->Moves().size();
    autosave.savedEnding = ending;
    const std::string text = FormatMatchRecord(CurrentMatchRecord());
    if (!matchSession->Match().IsOver())
    {
        return Write(saved, text);
    }
    // A finished match is kept as a record and no longer offered for resume.
    autosave.finishedKept = true;
    const bool kept = Write(LastMatchPath(), text);
    SysRemoveFile(saved);
    return kept;
}

bool FindResumableMatch(CMatchRecord* record)
{
    const std::string path = SavedMatchPath();
    std::string text;
    if (path.empty() || SysReadFile(path, MaxMatchRecordBytes, &text) != SysReadResult::Read)
    {
        return false;
    }
    CMatchRecord read;
    CMatch reached;
    CRecordError error;
    if (!ReadMatchRecord(text, &read, &reached, &error))
    {
        // The text itself is remembered, so the same damaged file is named once, while one with
        // other contents is reported anew.
        if (autosave.refusedText != text)
        {
            autosave.refusedText = text;
            LogLine("The saved match " + path + " cannot be resumed: " + error.Text() + ".");
        }
        return false;
    }
    // The caller's record is filled only past this point; each earlier return leaves it as it was.
    if (reached.IsOver() || read.moves.empty())
    {
        return false;
    }
    *record = std::move(read);
    return true;
}

std::string RecordPlayersText(const CMatchRecord& record)
{
    auto who = [&](int side)
    {
        return record.playedBy[side] == Person ? record.names[side]
                                               : std::string(SidePlayerText(record.playedBy[side]));
    };
    return who(RedSide) + " against " + who(GreenSide);
}

std::string ResumeLabel(const CMatchRecord& record)
{
    // With 13 moves made, the label ends in "move 14".
    return "Resume: " + RecordPlayersText(record) + ", move " +
           std::to_string(record.moves.size() + 1);
}

bool ResumeSavedMatch()
{
    CMatchRecord record;
    if (!FindResumableMatch(&record))
    {
        return false;
    }
    // The settings come first, because StartGameAfter takes from them who plays each side. With
    // networkGame still set it would put people on both sides.
    for (int side = RedSide; side <= GreenSide; ++side)
    {
        settings.SetPlayerName(side, record.names[side].c_str());
        settings.players.playedBy[side] = record.playedBy[side];
    }
    settings.network.networkGame = false;
    settings.players.redIsLocal = true;
    settings.players.greenIsLocal = true;
    settings.players.firstPlayer = record.firstSide;
    // "Resume: " is 8 characters, and the log line leaves them out.
    LogLine("Resuming the saved match: " + ResumeLabel(record).substr(8));
    StartGameAfter(record.firstSide, record.moves);
    ContinueMatchRecord(record);
    return true;
}

void RefreshResumeEntry()
{
    if (menu == nullptr)
    {
        return;
    }
    CMatchRecord record;
    const bool found = FindResumableMatch(&record);
    const bool had = !menu->resumeLabel.empty();
    // Set before the selection is touched, since the first entry depends on whether the row is
    // there.
    menu->resumeLabel = found ? ResumeLabel(record) : std::string();
    // A row that appears or goes shifts the main menu's entries, so the selection returns to the
    // first. The second case covers a selection left on a row that is gone.
    if (screen->mode == MainMenu && found != had)
    {
        menu->Select(menu->FirstEntry());
    }
    else if (!menu->HasResume() && menu->selected == CMenu::ResumeEntry)
    {
        menu->Select(menu->FirstEntry());
    }
}

void ResumeFromMenu()
{
    // The file is read again here, because it may have changed since the row was labelled.
    if (!ResumeSavedMatch())
    {
        LogLine("No saved match to resume");
        RefreshResumeEntry();
    }
}
