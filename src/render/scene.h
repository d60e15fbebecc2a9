// The scene a game shows beyond its pieces: the three scene models, the
// environment box, the view behind a side and the motion of the board's half
// turn and of a roll. A game's start and close reach these through the rules'
// events (game/game_events.h), which app/ connects here.
#pragma once

#include "common/vector.h"

// The board and board top at the origin, then the selector (whose position
// is never used). A model left loaded by a start without a close is
// released first, since a model is loaded only when empty. Throws the
// model loader's CERROR.
void LoadSceneModels();
void ReleaseSceneModels();

// The board at its resting angle for red's view, not turning, and no roll
// under way.
void PutSceneAtRest();

// The sky box around the scene, with a window only: the rules and the network
// also run without one (tests, the headless match driver). A box left by a
// start without a close goes first. Throws the image loader's CERROR.
void CreateEnvironmentBox();
void ReleaseEnvironmentBox();

// The camera (when it exists) looking from `eye` at `target`, and the light.
void PlaceView(const Vec3& eye, const Vec3& target, const Vec3& up, const float (&light)[4]);
// The camera alone, the light left where it is.
void PlaceCamera(const Vec3& eye, const Vec3& target, const Vec3& up);
