// SPDX-License-Identifier: GPL-3.0-or-later
// The program's state as a whole: the release of what the program's objects
// hold (app/program.h), and the one reset of everything back to a new run.
#pragma once

// Releases what holds GL objects, in this order: a running game's pieces'
// models, the scene's models, the environment box and the shadow texture;
// the HUD; the shader program's GL programs; unbinds the names of the
// program's objects (the camera, the console, the chat box, the menu, the
// waiting screen, the frame-rate font, the shader-program holder), whose
// owner (app/program.h, or a test's fixture) deletes them; and puts the match session, its
// animation, the chat and the connection's notice, the renderer and the
// interface at their start values. Needs the window's GL context
// when any of them holds GL objects; leaves the message log and the window
// to their owner. Safe after a partial start-up.
void ReleaseProgramObjects();

// Everything back to a new run's values: the game settings dialog closed,
// the computer players' search stopped, the sound device closed,
// ReleaseProgramObjects, the message log unbound, the connection closed, the
// match, input, renderer, interface, shared records and remembered settings
// at their start values, posted messages dropped, and the layers' hooks
// connected. The main window is left to its owner (CProgram, or a test's
// window fixture), which destroys it after this.
void ResetProgramState();
