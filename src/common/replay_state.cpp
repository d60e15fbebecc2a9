// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/replay_state.h"

#include "common/log.h"
#include "common/match_state.h"
#include "common/translate.h"

// Steps a loaded record through the shared match session. ReplayForward queues the next recorded
// move's commands in pending, and ServiceReplay submits them one at a time between rolls. Moves
// back and restarts skip the queue and set the position directly through ShowAtRest. While
// commands are pending, the replay's own position is already ahead of the board.
CReplayState replayState;

namespace
{
// The session at the position shown, at rest, nothing under way.
void ShowAtRest()
{
    const CMatchReplay& replay = replayState.replay;
    matchSession->Begin(replay.ShownPosition(), replayState.playedBy[RedSide],
                       replayState.playedBy[GreenSide], false, false);
    // Steps left from an interrupted move no longer fit the board just set, so they must not reach
    // the session.
    replayState.pending.clear();
}

// "Replay: move 12 of 40", and how the match ended once the last move is
// shown (or on its way) when its last position cannot show it.
std::string ProgressText(bool evenMoving)
{
    const CMatchReplay& replay = replayState.replay;
    std::string text = "Replay: move " + std::to_string(replay.Shown()) + " of " +
                       std::to_string(replay.MoveCount());
    // The replay counts the last move as shown while its steps are still pending; evenMoving lets
    // the log tell the ending then, while ReplayProgressText waits for pending to empty.
    if (replay.AtEnd() && (evenMoving || replayState.pending.empty()))
    {
        if (replayState.ending == MatchEnding::Resigned && IsSide(replayState.winner))
        {
            // The side that resigned is the one that did not win: winner 1 gives names[0].
            text += ", " + replayState.names[1 - replayState.winner] + " resigned";
        }
        else if (replayState.ending == MatchEnding::AgreedDraw)
        {
            text += ", draw agreed";
        }
    }
    return text;
}
} // namespace

bool BeginReplay(const CMatchRecord& record)
{
    // Loaded into a local first, so a record that fails to load leaves a running replay untouched.
    CMatchReplay replay;
    if (!replay.Load(record.firstSide, record.moves))
    {
        return false;
    }
    // Clears the pace, playing flag and pending steps of an earlier replay. The fields are filled
    // after this, and ShowAtRest comes last because it reads them.
    replayState = CReplayState{};
    replayState.active = true;
    replayState.replay = std::move(replay);
    for (int side = RedSide; side <= GreenSide; ++side)
    {
        replayState.names[side] = record.names[side];
        replayState.playedBy[side] = record.playedBy[side];
    }
    replayState.ending = record.ending;
    replayState.winner = record.winner;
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
    // The new steps start from the replay's shown position, so an unfinished move or a differing
    // board is first brought there.
    if (!replayState.pending.empty() || matchSession->Match() != replay.ShownPosition())
    {
        ShowAtRest();
    }
    // Must come before Forward(): Shown() is still the index of the move to play, 0 for the first
    // move, and would be 1 afterwards.
    replayState.pending = replay.StepsOf(replay.Shown(), CommandOrigin::Network);
    replay.Forward();
    // ServiceReplay counts this down only with nothing pending or rolling, so the wait runs from
    // the move's end: 1 second at the default pace.
    replayState.waitLeft = ReplayPaces[replayState.pace];
    LogLine(ProgressText(true));
    return true;
}

bool ReplayBack()
{
    if (!replayState.active || !replayState.replay.Back())
    {
        return false;
    }
    ShowAtRest();
    LogLine(ProgressText(true));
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
    // From the last index, (3 + 1) % 4 gives 0. A wait already running keeps its length; the new
    // pace counts from the next move.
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
        if (!matchSession->Rolling())
        {
            // A step refused here would mean the session no longer holds
            // the replay's position: it is put back at rest.
            if (matchSession->Submit(pending.front()) != StepAllowed)
            {
                ShowAtRest();
                return;
            }
            // Dropped only once accepted, and at most one step goes out per pass; the next waits
            // until the roll has ended.
            pending.erase(pending.begin());
        }
        return;
    }
    // Playing waits while a menu is open over the board.
    if (!replayState.playing || matchSession->Rolling() || screen->mode != Playing)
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
    return replayState.active ? replayState.replay.Moves() : matchSession->Moves();
}

int ListedSideOf(int number)
{
    // A negative number, such as LatestListedMove's -1, would become a huge index in the casts to
    // size_t below.
    if (number < 0)
    {
        return RedSide;
    }
    if (replayState.active)
    {
        return replayState.replay.SideOf(static_cast<size_t>(number));
    }
    // The match's sides are worked out again only when its moves change.
    static std::vector<CRecordedMove> movesSeen;
    static int firstSeen = -1;
    static std::vector<int> sides;
    const std::vector<CRecordedMove>& moves = matchSession->Moves();
    // The first side is compared too, since the same moves belong to other sides when the other
    // side began.
    if (firstSeen != matchSession->FirstSide() || movesSeen != moves)
    {
        movesSeen = moves;
        firstSeen = matchSession->FirstSide();
        sides = RecordedMoveSides(firstSeen, movesSeen);
    }
    const size_t at = static_cast<size_t>(number);
    return at < sides.size() ? sides[at] : RedSide;
}

int LatestListedMove()
{
    const size_t made = replayState.active ? replayState.replay.Shown() : matchSession->Moves().size();
    // Converted before subtracting: with no move made, 0 - 1 in size_t would wrap round instead of
    // giving -1.
    return static_cast<int>(made) - 1;
}

std::string ReplayProgressText()
{
    return ProgressText(false);
}

void ResetReplayState()
{
    replayState = CReplayState{};
}
