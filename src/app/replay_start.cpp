// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/replay_start.h"

#include "app/match_autosave.h"
#include "app/match_start.h"
#include "common/log.h"
#include "common/match_state.h"
#include "common/replay_state.h"
#include "common/settings.h"
#include "common/translate.h"
#include "platform/sys_files.h"
#include "render/match_animation.h"
#include "ui/feedback.h"

#include <vector>

namespace
{
// The record's players in the settings, the game at one computer.
void SetPlayers(const std::string (&names)[2], const SidePlayer (&playedBy)[2])
{
    // The side values serve as indices into both arrays, so names and players must be given red
    // first, then green.
    for (int side = RedSide; side <= GreenSide; ++side)
    {
        settings.SetPlayerName(side, names[side].c_str());
        settings.players.playedBy[side] = playedBy[side];
    }
    settings.network.networkGame = false;
    settings.players.redIsLocal = true;
    settings.players.greenIsLocal = true;
}

const char* ReadWords(SysReadResult result)
{
    // Gives the reason that StartReplayOfFile puts after the file name. It is asked only once the
    // read has failed, so Read itself has no words of its own.
    switch (result)
    {
    case SysReadResult::Missing:
        return "there is no such file";
    case SysReadResult::TooLarge:
        return "it is too long for a match record";
    default:
        return "it cannot be read";
    }
}
} // namespace

bool StartReplay(const CMatchRecord& record)
{
    // The moves are tried on a separate replay first, so a record that fails is refused before the
    // running game is closed or any setting is touched.
    CMatchReplay check;
    if (!check.Load(record.firstSide, record.moves))
    {
        LogLine(_("The record's moves do not replay."));
        return false;
    }
    if (screen->mode != MainMenu)
    {
        // CloseGame leaves the screen mode alone, so the mode is set by hand. Left at Playing, it
        // would make the check after OpenBegunMatch take a failed load for a success.
        CloseGame();
        screen->mode = MainMenu;
    }
    // The names stand in the settings for the replay only.
    settings.KeepLocalIdentity();
    // Overwrites the names, so it must follow KeepLocalIdentity. Both must follow CloseGame, which
    // brings the player's own settings back.
    SetPlayers(record.names, record.playedBy);
    BeginReplay(record);
    LogLine("Replaying " + RecordPlayersText(record) + ", " + std::to_string(record.moves.size()) +
            " moves");
    OpenBegunMatch(RedSide);
    if (screen->mode != Playing)
    {
        // The scene could not load: the game has been closed again.
        EndReplay();
        return false;
    }
    return true;
}

bool StartReplayOfFile(const std::string& path)
{
    const std::string file = path.empty() ? LastMatchPath() : path;
    if (file.empty())
    {
        LogLine(_("No finished match to replay: no data folder is known"));
        return false;
    }
    std::string text;
    const SysReadResult read = SysReadFile(file, MaxMatchRecordBytes, &text);
    if (read != SysReadResult::Read)
    {
        // With no path given, the message names neither file nor reason.
        LogLine(path.empty() ? _("No finished match to replay")
                             : TextFormat(_("Cannot replay %s: %s"), file, ReadWords(read)));
        return false;
    }
    CMatchRecord record;
    CMatch reached;
    CRecordError error;
    if (!ReadMatchRecord(text, &record, &reached, &error))
    {
        LogLine(TextFormat(_("Cannot replay %s: %s"), file, error.Text()));
        return false;
    }
    return StartReplay(record);
}

void ReplayFinishedMatch()
{
    StartReplay(CurrentMatchRecord());
}

bool PlayOnFromReplay(bool recordPlayers)
{
    if (!replayState.active)
    {
        return false;
    }
    const CMatchReplay& replay = replayState.replay;
    if (replay.ShownPosition().IsOver())
    {
        feedback.Tell(_("The match is won here: step back to play on"));
        return false;
    }
    // Copies the moves up to the position shown and drops the later ones: with 4 moves shown,
    // moves 1 to 4 are kept and the log says play goes on from move 5. These and the values below
    // are copied before CloseGame, so that the new match does not lean on the replay being closed.
    const std::vector<CRecordedMove> moves(replay.Moves().begin(),
                                           replay.Moves().begin() +
                                               static_cast<std::ptrdiff_t>(replay.Shown()));
    const int firstSide = replay.FirstSide();
    const std::string names[2] = {replayState.names[RedSide], replayState.names[GreenSide]};
    const SidePlayer people[2] = {Person, Person};
    const SidePlayer playedBy[2] = {replayState.playedBy[RedSide], replayState.playedBy[GreenSide]};
    CloseGame();
    // Set after CloseGame, which would otherwise put the former settings back over these.
    SetPlayers(names, recordPlayers ? playedBy : people);
    settings.players.firstPlayer = firstSide;
    LogLine("Playing on from move " + std::to_string(moves.size() + 1));
    StartGameAfter(firstSide, moves);
    BeginMatchRecord();
    return screen->mode == Playing;
}
