// SPDX-License-Identifier: GPL-3.0-or-later
// The waiting screen of a network game being set up from the main menu: a
// dark band across the middle of the window with the connection's lines
// (netStatus.waitLines: the port and this machine's addresses while
// hosting, the attempts while joining, the time waited), and under them a
// Cancel button. One lives for the whole run, beside the menu.
#pragma once

#include "ui/bitmap_font.h"
#include "ui/hud_layout.h"

#include <memory>
#include <string>
#include <vector>

class CWaitingScreen
{
  public:
    static constexpr const char* CancelText = "Cancel";

    // Makes the screen's font; throws the font's CERROR.
    CWaitingScreen();

    // Draws `lines` centred one under another, ending a line above the
    // Cancel button, in the overlay; a line too long for the window is cut.
    void Draw(const std::vector<std::string>& lines) const;

    // Where Draw puts the Cancel button for the window's current size,
    // window pixels, origin top left.
    HudRect CancelButton() const;

  private:
    std::unique_ptr<CBitmapFont> font;
};

// Created at start-up step 7 with the menu (left null when its font cannot
// be made), destroyed at shutdown (ReleaseProgramObjects).
extern CWaitingScreen* waitingScreen;
