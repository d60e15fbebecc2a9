// The scene a game shows beyond its pieces: the three scene models, the
// environment box, the view behind a side and the motion of the board's half
// turn and of a roll. A game's start and close reach these through the rules'
// events (game/game_events.h), which app/ connects here.
#pragma once

#include "common/vector.h"

// The board and board top at the origin, then the selector (whose position
// is never used), each showing the kept model of its file (read at the first
// start, assets/model_cache.h). Throws the model loader's CERROR.
void LoadSceneModels();

// Reads the three scene models and makes the sky box ahead of the first game
// start, which then finds them kept. Throws the loaders' CERROR.
void PreloadSceneModels();
void ReleaseSceneModels();

// The board at its resting angle for red's view, not turning, and no roll
// under way.
void PutSceneAtRest();

// The sky box around the scene, with a window only: the rules and the network
// also run without one (tests, the headless match driver). A box made in the
// current GL context is kept from the last game; Release deletes it (shutdown).
// Throws the image loader's CERROR.
void CreateEnvironmentBox();
void ReleaseEnvironmentBox();

// The camera (when it exists) looking from `eye` at `target`, and the light.
void PlaceView(const Vec3& eye, const Vec3& target, const Vec3& up, const float (&light)[4]);
// The camera alone, the light left where it is.
void PlaceCamera(const Vec3& eye, const Vec3& target, const Vec3& up);
