// SPDX-License-Identifier: GPL-3.0-or-later
// The scene a game shows: the three scene models, the pieces' models and the
// environment box, which a game's start loads (app/) and its close releases.
// (The view behind a side is render/view_placement.h; the motion of the
// pieces and of the board is the animation's, render/match_animation.h.)
#pragma once

// The board and board top at the origin, then the selector (whose position
// is never used), each showing the kept model of its file (read at the first
// start, assets/model_cache.h). Throws the model loader's CERROR.
void LoadSceneModels();

void ReleaseSceneModels();

// Each side's die and key model (render/placed_model.h: dieModels,
// keyModels), red's first, each showing the kept model of its file. Throws
// the model loader's CERROR; what was loaded stays until the release.
void LoadPieceModels();

void ReleasePieceModels();

// Preloading: what a game start loads (the scene's and both sides' models
// with their textures, then the sky box) is read while the main menu shows,
// in bounded slices: reading one model file, or loading one texture. The
// first game start then finds it kept; a start made halfway finishes what is
// left and loads nothing twice. The objects belong to the model cache and to
// the sky box, whose releases drop them too.
//
// Whether a slice is waiting: a window exists, the main menu shows, and
// something of the current GL context's game is not loaded yet. The frame
// loop counts it as work, so preloading goes on while the menu rests.
bool PreloadPending();
// Does one slice when one is waiting; true when it did. A failure ends the
// preloading of that model (or of the sky box) without a word beyond the
// loader's log line: the game start loads it again and reports it as a
// failed start.
bool AdvancePreload();
// Forgets where preloading stands, so it begins again (program reset).
void ResetPreload();

// The sky box around the scene, with a window only: the rules and the network
// also run without one (tests, the headless match driver). A box made in the
// current GL context is kept from the last game, faces preloaded are used;
// Release deletes it and any faces preloaded (shutdown, reset). Throws the
// image loader's CERROR, and then keeps no face.
void CreateEnvironmentBox();
void ReleaseEnvironmentBox();
