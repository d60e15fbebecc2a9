// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/feedback.h"

#include "audio/sound_player.h"
#include "common/net_status.h"
#include "common/translate.h"

#include <algorithm>

// Turns a refused step into a notice line and a flash, each with its own countdown in seconds.
// Refuse chooses the sentence and hands it to Tell, then starts the flash and the sound; Tell
// alone leaves a running flash as it is. Both countdowns move only through Advance, so a notice
// stays up until enough frame time has been passed to it.
CFeedback feedback;

void CFeedback::Refuse(StepRefusal why)
{
    if (why == StepAllowed)
    {
        return;
    }
    // A press while the match waits for the other player is answered with
    // the countdown the HUD shows.
    const bool waiting = why == RefusedPeerAway && !netStatus->waiting.empty();
    Tell(waiting ? netStatus->waiting : std::string(StepRefusalText(why)));
    flashLeft = FlashSeconds;
    PlaySound(SoundEvent::Refused);
}

void CFeedback::Tell(const std::string& text)
{
    // The newest notice replaces the one before it and gets the full time again; nothing is
    // queued.
    notice = text;
    noticeLeft = NoticeSeconds;
}

void CFeedback::Advance(float seconds)
{
    // Stopping at zero keeps FlashStrength from going negative: 0.1 s left and a frame of 0.25 s
    // give 0, not -0.15.
    flashLeft = std::max(0.0f, flashLeft - seconds);
    noticeLeft = std::max(0.0f, noticeLeft - seconds);
    if (noticeLeft <= 0.0f)
    {
        notice.clear();
    }
}

void CFeedback::Clear()
{
    notice.clear();
    noticeLeft = 0.0f;
    flashLeft = 0.0f;
}

float CFeedback::FlashStrength() const
{
    // With 0.25 of the 0.5 seconds left this is 0.5.
    return flashLeft / FlashSeconds;
}

std::string OtherSidesPieceText(const std::string& owner)
{
    return TextFormat(_("That is %s's piece: click one of your own"), owner);
}

const char* StepRefusalText(StepRefusal refusal)
{
    switch (refusal)
    {
    case StepAllowed:
        return "";
    case RefusedMatchOver:
        return _("The match is over");
    case RefusedNoSelection:
        return _("Click one of your dice first");
    case RefusedRolling:
        return _("Wait until the die has rolled");
    case RefusedThirdSegment:
        return _("A move may turn only once");
    case RefusedBadDirection:
        return _("That is not a direction");
    case RefusedReversal:
        return _("A die cannot go straight back (Delete takes a step back)");
    case RefusedNoMovesLeft:
        return _("The move has no step left");
    case RefusedOffBoard:
        return _("That is the edge of the board");
    case RefusedOccupied:
        return _("A piece is in the way");
    case RefusedEarlyCapture:
        return _("A capture must be the last step");
    case RefusedPeerAway:
        // The countdown's own line when there is one (CFeedback::Refuse).
        return _("Waiting for the other player");
    case RefusedOfferWaits:
        return "Wait for the answer to your offer";
    }
    // The switch has no default, so a value that matches no case ends here with an empty text.
    return "";
}
