// SPDX-License-Identifier: GPL-3.0-or-later
// The run's match played from a test as the program plays it: commands of
// the person here submitted to matchSession, and the animation's update run
// as the frame loop runs it, a roll's time a pass, until the motion asked
// for has ended. The loops are bounded: a roll that never ends fails the
// test instead of hanging it.
#pragma once

#include "common/board_geometry.h"
#include "common/match_state.h"
#include "render/match_animation.h"

#include <functional>
#include <initializer_list>

// The person here selects piece `index` of the side to move.
inline StepRefusal SelectPiece(int index)
{
    return matchSession.Submit({CommandKind::Select, CommandOrigin::Person,
                                matchSession.Match().SideToMove(), index, NoStep});
}

// The person here steps the side to move's selected piece in `redViewDir`.
inline StepRefusal StepPiece(StepDir redViewDir)
{
    const CMatch& match = matchSession.Match();
    return matchSession.Submit({CommandKind::Step, CommandOrigin::Person, match.SideToMove(),
                                match.Move().selected, redViewDir});
}

// Passes of the update step, `seconds` each, while `going` holds; at most
// `passes` of them. Whether `going` ended.
inline bool UpdateWhile(const std::function<bool()>& going, float seconds = RollSeconds,
                        int passes = 200)
{
    for (int pass = 0; pass < passes && going(); ++pass)
    {
        matchAnimation.Update(seconds, matchSession);
    }
    return !going();
}

// The roll under way has ended and the session takes the next step.
inline bool FinishRolls()
{
    return UpdateWhile([] { return matchSession.Rolling(); });
}

// Every roll, sinking and board turn has ended.
inline bool SettleAnimation()
{
    return UpdateWhile([] { return matchSession.Rolling() || matchAnimation.InMotion(); });
}

// Steps in red's view, each once the roll before it has ended; the number
// accepted.
inline int StepAllRolled(std::initializer_list<StepDir> dirs)
{
    int accepted = 0;
    for (StepDir d : dirs)
    {
        FinishRolls();
        accepted += StepPiece(d) == StepAllowed;
    }
    FinishRolls();
    return accepted;
}

// The match changed outside the rules, as a test's position: a copy of the
// session's match, changed by `change`, put in its place (no roll under
// way after it).
inline void ReplaceMatch(const std::function<void(CMatch&)>& change)
{
    CMatch match = matchSession.Match();
    change(match);
    matchSession.Replace(match);
}
