// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/ui_state.h"

#include "ui/bitmap_font.h"
#include "ui/console.h"
#include "ui/feedback.h"
#include "ui/frame_rate.h"
#include "ui/hud.h"
#include "ui/menu.h"
#include "ui/waiting_screen.h"

void ResetUiState()
{
    delete console;
    console = nullptr;
    delete chatBox;
    chatBox = nullptr;
    delete menu;
    menu = nullptr;
    delete waitingScreen;
    waitingScreen = nullptr;
    delete hud;
    hud = nullptr;
    delete fpsFont;
    fpsFont = nullptr;
    feedback.Clear();
    showFps = false;
    arrowOffset = 0.0f;
    arrowDirection = 1;
}
