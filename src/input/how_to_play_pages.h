// SPDX-License-Identifier: GPL-3.0-or-later
// The positions the "How to play" pages show on the board, and the keys and
// clicks that page through them. Each page is a small match of its own, in
// a session and an animation of its own: the run's match is never touched.
// The pages open over the main menu and close back to it.
#pragma once

#include "game/match_session.h"
#include "render/match_animation.h"

// The page's session and animation, drawn instead of the run's while the
// pages are open.
CMatchSession& HowToSession();
CMatchAnimation& HowToAnimation();

// Opens the pages at the first, over the main menu, with the board's models
// (when they load: else the text alone shows). Nothing outside the main
// menu.
void OpenHowToPlay();
// Back to the main menu, the models released as a game's close leaves them.
void CloseHowToPlay();
// Closed, nothing kept (program reset; the reset releases the models).
void ResetHowToPlay();
// Shows `page` (clamped to the pages): its position set up on the board,
// the view behind red, and its values for the text.
void ShowHowToPage(int page);

// The main menu's key that opens the pages.
constexpr int HowToKey = 'H';
// A key while the pages are open: Left and Right page (Up and Down too),
// Esc closes; true when the pages took it (every key but the console's).
bool HowToPlayKey(int vk);
// A click while the pages are open: the "< Back" and "Next >" buttons.
void HowToPlayClick(int x, int y);

// Draws a frame of the open pages: their board, then their text.
void RenderHowToPlayFrame();
