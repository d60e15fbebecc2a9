// SPDX-License-Identifier: GPL-3.0-or-later
// The frame: everything drawn in one pass of the frame loop, and the state
// it keeps between frames (the light, the board's half turn).
#pragma once

// The one light, x, y, z, w; (40, 50, 40, 1) at program start, set per side
// when a game starts, movable with the light keys.
extern float lightPosition[4];
constexpr float StartLightPosition[4] = {40.0f, 50.0f, 40.0f, 1.0f};

// The board's half turn between turns at one computer: the angle drawn now,
// the angle the scene rests at (0 or 180), and +1 or -1 for the direction of
// the next turn.
extern double turnAngle;
extern double restAngle;
extern double turnSign;

// The board turns at this speed; a half turn takes two seconds.
constexpr double BoardTurnDegreesPerSecond = 90.0;
constexpr double BoardTurnEnd = 180.0;

// Draws one whole frame with the current GL context; the caller has set the
// projection (the window's perspective, or a pick matrix) and swaps the
// buffers afterwards. In GL_SELECT render mode it draws only the eighteen
// pieces under their pick names, turned by restAngle, and returns. In render
// mode the scene goes through the kept scene image (render/scene_cache.h):
// only what changed since the last frame is drawn again, and the image is
// copied to the back buffer before the interface is drawn over it.
// Needs `camera`.
//
// Drawing is also where time moves on, by frameTimer.frameSeconds, in every
// render-mode frame that draws the scene: the board's half turn
// (AdvanceBoardTurn, which ends it by setting restAngle and clearing
// game.boardTurning), each roll under way (a roll past 89 degrees is
// committed: the die's orientation, square and position change, and its
// rollDir is cleared, which lets the next queued step through) and the
// selector's scroll, both once before the frame's passes, and the sinking
// of taken pieces; and, in the overlay, the console's and the chat box's
// slides and the menu arrow. A selection pass advances the rolls of the
// pieces it draws too.
void RenderFrame();

// One frame of the board's half turn (only while game.boardTurning is set):
// turnAngle moves by `seconds` x 90 degrees in the direction of turnSign.
// Passing 180 or 0 ends the turn there: both angles take the end value, the
// sign flips and boardTurning is cleared. Exactly 180 or 0 keeps turning.
void AdvanceBoardTurn(float seconds);

// The angle the board is drawn at this frame: turnAngle while it turns,
// restAngle otherwise.
float BoardAngle();
