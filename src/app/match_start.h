// SPDX-License-Identifier: GPL-3.0-or-later
// Starting and closing a game: the steps in their fixed order, and the
// catch that turns a loading failure into a return to the main menu with
// the log in view.
//
// Starting: the session begins a new match (who moves first, who plays
// each side and which sides are played here, all from the settings), the
// view goes behind the side that faces the screen, then, inside the try
// block, the scene's models, the animation at rest on the new match, the
// pieces' models and the displays. Closing releases them again and leaves
// a fresh session, with no winner and nothing taken. Neither changes the
// screen mode except a start that succeeds (Playing); the caller of
// CloseGame chooses where to go.
#pragma once

#include "game/match_record.h"

#include <vector>

// The side a game at one computer starts viewed from, with the session
// begun: the one person's side when only one side is a person's, red when
// neither is (a demonstration), else `firstSide`.
int ViewSideAtStart(int firstSide);

// Logs "Starting game" and starts a game from the settings. A network game
// is people's on both sides, keeps the view behind the side played here,
// shows the stand-in picture for the other player and switches the console
// at once. When loading throws, the console switches at once (so the log
// shows the loader's reason), the game is closed and the mode stays as it
// was.
void StartGame();

// The same at one computer for a match that goes on after `moves` made
// from the start with `firstSide` to move (moves the caller has read and
// replayed: the rules refuse nothing of them).
void StartGameAfter(int firstSide, const std::vector<CRecordedMove>& moves);

// Logs "Closing game": a network game's connection is closed, the
// player's own settings come back, the pieces' and the scene's models and
// the HUD are released, the session and the animation are fresh, and
// nothing pressed or said in the game carries over.
void CloseGame();
