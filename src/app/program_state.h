// SPDX-License-Identifier: GPL-3.0-or-later
// The program's objects and state as a whole: the one builder of what
// start-up makes after the window, shared by Initialise and the tests'
// fixtures, and the one reset of everything back to a new run.
#pragma once

// Start-up steps 3 to 9: the GL extensions, the camera, the console on the
// message log, the chat box on the chat log, the menu with its pictures, the
// cursor at the window's centre, the shader-program holder. Needs the message
// log and the main window with its GL context current. Throws CERROR.
void BuildProgramObjects();

// Releases every object that owns GL objects, in this order: a running
// game's pieces' models, the scene's models, the environment box, the camera
// and the shadow texture; the console, the chat box, the menu, the HUD and
// the frame-rate font; the shader program; and puts the match session, its
// animation, the chat and the connection's notice, the renderer and the
// interface at their start values. Needs the window's GL context
// when any of them holds GL objects; leaves the message log and the window
// to their owner. Safe after a partial start-up.
void ReleaseProgramObjects();

// Everything back to a new run's values: the game settings dialog closed,
// the computer players' search stopped, the sound device closed,
// ReleaseProgramObjects, the message log deleted, the connection closed, the
// match, input, renderer, interface, shared records and remembered settings
// at their start values, posted messages dropped, and the layers' hooks
// connected. The main window is left to its owner (Shutdown, or a test's
// window fixture), which destroys it after this.
void ResetProgramState();
