// SPDX-License-Identifier: GPL-3.0-or-later
// What the program says back when a press does nothing: a notice line that
// the HUD shows for a few seconds, and a short red flash of the selector
// when the rules refuse a step. One record for the whole run.
#pragma once

#include "common/translate.h"
#include "game/match.h"

#include <string>

class CFeedback
{
  public:
    static constexpr float NoticeSeconds = 4.0f; // how long a notice stays
    static constexpr float FlashSeconds = 0.5f;  // how long the selector flashes

    std::string notice;      // the line shown, empty when none
    float noticeLeft = 0.0f; // seconds the notice still stays
    float flashLeft = 0.0f;  // seconds the selector still flashes

    // A refused step: the reason as a notice, and the selector flashes.
    void Refuse(StepRefusal why);
    // A notice without a flash (a refused chat box, a full chat line).
    void Tell(const std::string& text);
    // Counts the notice and the flash down by the frame time.
    void Advance(float seconds);
    // Nothing shown; starting and closing a game call it.
    void Clear();
    // 1 when the flash starts, falling to 0 when it ends.
    float FlashStrength() const;
};

extern CFeedback feedback;

// What Delete says when the move has no step to take back.
constexpr const char* NothingToUndoText = N_("Nothing to take back: the move has no step yet");
// What a click on a piece of the side not to move says.
std::string OtherSidesPieceText(const std::string& owner);

// The sentence a player reads for a refusal; empty for StepAllowed.
const char* StepRefusalText(StepRefusal refusal);
