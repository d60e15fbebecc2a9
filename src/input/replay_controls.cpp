// SPDX-License-Identifier: GPL-3.0-or-later
#include "input/replay_controls.h"

#include "common/replay_state.h"
#include "common/translate.h"
#include "ui/feedback.h"
#include "ui/hud.h"

// Both hooks start null, and each is tested before its call, so the controls can run before
// anything is connected.
ReplayHooks replayHooks;

namespace
{
void PlayOn(bool recordPlayers)
{
    if (replayHooks.playOn != nullptr)
    {
        // The hook's answer is dropped here, so this layer gives no notice if playing on did not
        // start.
        replayHooks.playOn(recordPlayers);
    }
}

void Forward()
{
    // A false answer means there was no further move to step to, which the player is told.
    if (!ReplayForward())
    {
        feedback.Tell(_("The last move is shown"));
    }
}

void Back()
{
    if (!ReplayBack())
    {
        feedback.Tell(_("The starting position is shown"));
    }
}

// Keys and clicks both end here, so a key and its button cannot drift apart in what they do.
void Press(int32_t button)
{
    switch (button)
    {
    case ReplayBackButton:
        Back();
        break;
    case ReplayPlayButton:
        ReplayPlayPause();
        break;
    case ReplayForwardButton:
        Forward();
        break;
    case ReplayPaceButton:
        ReplayNextPace();
        break;
    case ReplayPlayOnButton:
        PlayOn(true);
        break;
    case ReplayPeopleButton:
        PlayOn(false);
        break;
    default:
        break;
    }
}

bool Inside(const HudRect& r, int x, int y)
{
    // Left and top edges count, right and bottom do not. Of two buttons meeting at x = 20, a click
    // at 20 hits only the right one.
    return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
}
} // namespace

bool ReplayKeyDown(int vk)
{
    switch (vk)
    {
    case Key::Right:
        Press(ReplayForwardButton);
        return true;
    case Key::Left:
        Press(ReplayBackButton);
        return true;
    case Key::Space:
        Press(ReplayPlayButton);
        return true;
    case ReplayPaceKey:
        Press(ReplayPaceButton);
        return true;
    case Key::Enter:
        Press(ReplayPlayOnButton);
        return true;
    case ReplayPeopleKey:
        Press(ReplayPeopleButton);
        return true;
    // The keys that would move a piece in play move nothing here.
    case Key::Up:
    case Key::Down:
    case Key::Delete:
    case Key::Insert:
    // The same key as SuggestKey. Returning true uses it up, so no suggestion is asked for during
    // a replay.
    case Key::A + ('S' - 'A'):
        return true;
    default:
        // False hands the key back to the caller for its usual meaning in play.
        return false;
    }
}

bool ReplayClick(int x, int y)
{
    // Without a HUD there is no button layout to test, so the click is left to the caller.
    if (hud == nullptr)
    {
        return false;
    }
    for (int32_t i = 0; i < ReplayButtonCount; ++i)
    {
        if (Inside(hud->layout.replayButtons[i], x, y))
        {
            // The position in the layout array is the button's number, so the array must keep the
            // order of the constants that Press switches on.
            Press(i);
            return true;
        }
    }
    return false;
}

void ToggleMoveList()
{
    // Only the flag changes here; the in-game menu's row uses this same function.
    moveListShown = !moveListShown;
}

void ReplayFinished()
{
    if (replayHooks.replayFinishedMatch != nullptr)
    {
        replayHooks.replayFinishedMatch();
    }
}
