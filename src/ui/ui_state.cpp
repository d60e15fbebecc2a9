// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/ui_state.h"

#include "ui/how_to_play.h"

#include "ui/bitmap_font.h"
#include "ui/console.h"
#include "ui/feedback.h"
#include "ui/frame_rate.h"
#include "ui/hud.h"
#include "ui/menu.h"
#include "ui/waiting_screen.h"

// Resets the interface's globals in one pass. Pointers merely set to null here are not deleted, so
// their owner must keep its own, whereas hud.reset() destroys the HUD at once.
void ResetUiState()
{
    console = nullptr;
    chatBox = nullptr;
    menu = nullptr;
    waitingScreen = nullptr;
    hud.reset();
    ReleaseHowToFonts();
    fpsFont = nullptr;
    feedback.Clear();
    showFps = false;
    moveListShown = false;
    arrowOffset = 0.0f;
    arrowDirection = 1;
}
