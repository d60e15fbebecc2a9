// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/match_file.h"

#include "app/match_autosave.h"
#include "app/match_start.h"
#include "common/log.h"
#include "common/match_state.h"
#include "common/settings.h"
#include "net/link_state.h"
#include "platform/sys_dialogs.h"
#include "platform/sys_files.h"
#include "ui/console.h"

#include <vector>

namespace
{
// Saves a match to a file the player names and starts one from such a file. The choosers only
// obtain a path and then call the same SaveMatchTo and OpenMatchFrom as a typed path. Opening
// reads and checks the whole record before the running game is closed, then copies its players
// into the settings, starts the match and hands the record to the autosave, in that order.
constexpr const char* RecordFilterName = "Valdoran3D matches";
std::string startFolder;

std::string Resolved(const std::string& path)
{
    // With start folder "/games", "a.txt" becomes "/games/a.txt"; a folder that already ends in a
    // slash gets no second one. Absolute paths and empty ones are returned as given.
    if (path.empty() || path[0] == '/' || startFolder.empty())
    {
        return path;
    }
    return startFolder.back() == '/' ? startFolder + path : startFolder + "/" + path;
}
const std::vector<std::string> RecordExtensions = {"valdoran", "txt"};

// The player sees why: the log says it, and the console opens on it.
void Refuse(const std::string& why)
{
    LogLine(why);
    // The call toggles, so an open console must be left alone or it would close.
    if (console != nullptr && console->state != Open)
    {
        ToggleConsoleInstant();
    }
}

// The record's people become the settings of the match to come, at one
// computer.
void TakeRecordsPlayers(const CMatchRecord& record)
{
    // Must run before StartGameAfter, which reads who plays each side from these settings.
    for (int side = RedSide; side <= GreenSide; ++side)
    {
        settings.SetPlayerName(side, record.names[side].c_str());
        settings.players.playedBy[side] = record.playedBy[side];
    }
    settings.network.networkGame = false;
    settings.players.redIsLocal = true;
    settings.players.greenIsLocal = true;
    settings.players.firstPlayer = record.firstSide;
}
} // namespace

void SetMatchFileFolder(const std::string& folder)
{
    startFolder = folder;
}

bool SaveMatchTo(const std::string& given)
{
    const std::string path = Resolved(given);
    // In the main menu, the match its Resume row offers.
    CMatchRecord record;
    // In the main menu this call also fills the record that is written below; during a match the
    // record comes from the session.
    if (screen->mode == MainMenu && !FindResumableMatch(&record))
    {
        LogLine("No match to save: start one, or keep one to resume");
        return false;
    }
    if (screen->mode != MainMenu && !matchSession->MovesKnown())
    {
        LogLine("This match took a position over from the other side; its moves are not known");
        return false;
    }
    if (screen->mode != MainMenu)
    {
        record = CurrentMatchRecord();
    }
    if (path.empty() || !SysReplaceFile(path, FormatMatchRecord(record)))
    {
        LogLine("The match could not be saved to " + path + ".");
        return false;
    }
    LogLine("Match saved to " + path);
    return true;
}

void OpenFinishedRecord(const CMatchRecord& record)
{
    TakeRecordsPlayers(record);
    StartGameAfter(record.firstSide, record.moves);
    // Replaying the moves cannot show a resignation or an agreed draw, so the recorded ending and
    // winner are set once the moves are in place.
    matchSession->EndAsRecorded(record.ending, record.winner);
    // Marks the match as finished and kept, so AutosaveMatch does not write it as the last match.
    ContinueMatchRecord(record);
}

bool OpenMatchFrom(const std::string& given)
{
    const std::string path = Resolved(given);
    // In the main menu the networkGame setting alone does not refuse, but a link that is not idle
    // does.
    if ((settings.network.networkGame && screen->mode != MainMenu) || netLink->state != Idle)
    {
        Refuse("A network game is running or being set up: open a match once it has ended");
        return false;
    }
    std::string text;
    switch (SysReadFile(path, MaxMatchRecordBytes, &text))
    {
    case SysReadResult::Read:
        break;
    case SysReadResult::TooLarge:
        Refuse("Cannot open " + path + ": larger than a match record can be");
        return false;
    default:
        Refuse("Cannot open " + path + ": no such file, or it cannot be read");
        return false;
    }
    CMatchRecord record;
    CMatch final;
    CRecordError error;
    if (!ReadMatchRecord(text, &record, &final, &error))
    {
        Refuse("Cannot open " + path + ": " + error.Text());
        return false;
    }
    // Only now is the running game closed: a file that was refused above leaves it untouched.
    if (screen->mode != MainMenu)
    {
        CloseGame();
    }
    LogLine("Opening the match in " + path);
    if (final.IsOver())
    {
        OpenFinishedRecord(record);
    }
    else
    {
        TakeRecordsPlayers(record);
        StartGameAfter(record.firstSide, record.moves);
        ContinueMatchRecord(record);
    }
    // The mode becomes Playing only after the models have loaded, so MainMenu here means that the
    // start failed.
    if (screen->mode == MainMenu)
    {
        return false;
    }
    // A finished match has no move to come: it is named by its moves made.
    const size_t made = record.moves.size();
    // With 13 moves in the record, a finished match reads "13 moves" and an unfinished one "move
    // 14", the move to come.
    LogLine("Opened the " + std::string(final.IsOver() ? "finished match: " : "match: ") +
            RecordPlayersText(record) + ", " +
            (final.IsOver() ? std::to_string(made) + (made == 1 ? " move" : " moves")
                            : "move " + std::to_string(made + 1)));
    return true;
}

bool SaveMatchWithChooser()
{
    CMatchRecord record;
    // Asked before the dialog, so that no file name is requested when there is nothing to save.
    // SaveMatchTo looks again once the dialog has closed.
    if (screen->mode == MainMenu && !FindResumableMatch(&record))
    {
        LogLine("No match to save: start one, or keep one to resume");
        return false;
    }
    const std::string path =
        SysSaveFileDialog("Save match", RecordFilterName, RecordExtensions, "match.valdoran");
    return !path.empty() && SaveMatchTo(path);
}

bool OpenMatchWithChooser()
{
    const std::string path =
        SysOpenFileDialog("Open match", RecordFilterName, RecordExtensions, std::string());
    // An empty path is a cancelled dialog; it returns false without a message.
    return !path.empty() && OpenMatchFrom(path);
}
