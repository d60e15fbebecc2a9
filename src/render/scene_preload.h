// SPDX-License-Identifier: GPL-3.0-or-later
// The sky box's faces loaded one at a time, shared by the game start
// (CreateEnvironmentBox) and the preloading in the main menu.
#pragma once

// Loads the next face of the game's sky box into the faces loaded so far;
// after the sixth it makes `environmentBox` of them (deleting a box of an
// older context first) and returns true. Needs a window; faces of an older
// GL context are forgotten first. Throws the image loader's CERROR after
// deleting the faces loaded.
bool LoadNextSkyFace();

// Deletes the faces loaded so far (forgets them when their context is gone).
void DropSkyFaces();
