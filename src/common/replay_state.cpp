// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/replay_state.h"

#include "common/match_state.h"
#include "common/translate.h"

CReplayState replayState;

namespace
{
// The session at the position shown, at rest, nothing under way.
void ShowAtRest()
{
    const CMatchReplay& replay = replayState.replay;
    matchSession.Begin(replay.ShownPosition(), replayState.playedBy[RedSide],
                       replayState.playedBy[GreenSide], false, false);
    replayState.pending.clear();
}
} // namespace

bool BeginReplay(const CMatchRecord& record)
{
    CMatchReplay replay;
    if (!replay.Load(record.firstSide, record.moves))
    {
        return false;
    }
    replayState = CReplayState{};
    replayState.active = true;
    replayState.replay = std::move(replay);
    for (int side = RedSide; side <= GreenSide; ++side)
    {
        replayState.names[side] = record.names[side];
        replayState.playedBy[side] = record.playedBy[side];
    }
    ShowAtRest();
    return true;
}

void EndReplay()
{
    replayState = CReplayState{};
}

bool ReplayForward()
{
    CMatchReplay& replay = replayState.replay;
    if (!replayState.active || replay.AtEnd())
    {
        return false;
    }
    if (!replayState.pending.empty() || matchSession.Match() != replay.ShownPosition())
    {
        ShowAtRest();
    }
    replayState.pending = replay.StepsOf(replay.Shown(), CommandOrigin::Network);
    replay.Forward();
    replayState.waitLeft = ReplayPaces[replayState.pace];
    return true;
}

bool ReplayBack()
{
    if (!replayState.active || !replayState.replay.Back())
    {
        return false;
    }
    ShowAtRest();
    return true;
}

void ReplayPlayPause()
{
    if (!replayState.active)
    {
        return;
    }
    replayState.playing = !replayState.playing;
    if (replayState.playing && replayState.replay.AtEnd())
    {
        replayState.replay.Seek(0);
        ShowAtRest();
    }
    // Playing starts with the next move at once.
    replayState.waitLeft = 0.0f;
}

void ReplayNextPace()
{
    replayState.pace = (replayState.pace + 1) % ReplayPaceCount;
}

void ServiceReplay(float seconds)
{
    if (!replayState.active)
    {
        return;
    }
    std::vector<CCommand>& pending = replayState.pending;
    if (!pending.empty())
    {
        if (!matchSession.Rolling())
        {
            // A step refused here would mean the session no longer holds
            // the replay's position: it is put back at rest.
            if (matchSession.Submit(pending.front()) != StepAllowed)
            {
                ShowAtRest();
                return;
            }
            pending.erase(pending.begin());
        }
        return;
    }
    // Playing waits while a menu is open over the board.
    if (!replayState.playing || matchSession.Rolling() || screen.mode != Playing)
    {
        return;
    }
    if (replayState.replay.AtEnd())
    {
        replayState.playing = false;
        return;
    }
    replayState.waitLeft -= seconds;
    if (replayState.waitLeft <= 0.0f)
    {
        ReplayForward();
    }
}

bool ReplayBusy()
{
    return replayState.active && (!replayState.pending.empty() || replayState.playing);
}

const std::vector<CRecordedMove>& ListedMoves()
{
    return replayState.active ? replayState.replay.Moves() : matchSession.Moves();
}

int ListedFirstSide()
{
    return replayState.active ? replayState.replay.FirstSide() : matchSession.FirstSide();
}

int LatestListedMove()
{
    const size_t made = replayState.active ? replayState.replay.Shown() : matchSession.Moves().size();
    return static_cast<int>(made) - 1;
}

std::string ReplayProgressText()
{
    return TextFormat(_("Replay: move %d of %d"), replayState.replay.Shown(),
                      replayState.replay.MoveCount());
}

void ResetReplayState()
{
    replayState = CReplayState{};
}
