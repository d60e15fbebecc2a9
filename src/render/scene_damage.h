// SPDX-License-Identifier: GPL-3.0-or-later
// What the scene shows, taken apart so that two frames can be compared: the
// view (everything that, changed, changes the whole picture) and the look of
// each of the eighteen pieces (what, changed, changes only the pixels round
// that piece, its shadow and its mirror image). The kept scene image
// (render/scene_cache.h) redraws from one frame to the next only the window
// rectangle that the pieces' changes can reach.
#pragma once

#include "common/types.h"
#include "game/move_gen.h"
#include "render/match_animation.h"
#include "render/move_marks.h"

#include <GL/gl.h>

#include <cstdint>

// A rectangle of window pixels, GL's way: origin at the bottom left.
struct SceneRect
{
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool Empty() const { return width <= 0 || height <= 0; }
    bool operator==(const SceneRect&) const = default;
};

// Everything the whole picture depends on besides the pieces.
struct CSceneView
{
    uint32_t context = 0; // the GL context the image was drawn in
    int width = 0;
    int height = 0;
    float projection[16] = {};
    float view[16] = {};
    float boardAngle = 0.0f;
    float light[4] = {};
    uint32_t minFilter = 0;
    uint32_t magFilter = 0;
    int32_t shaderMode = 0;
    bool programReady = false;
    bool glExtensions = false;
    bool shadows = false;
    bool reflections = false;
    int mode = 0;
    const void* environment = nullptr;
    MoveEnd marks[BoardSquares] = {};
    MoveEnd hoverMarks[BoardSquares] = {};
    bool occupied[BoardSquares] = {};
    CThreats threats;            // the threat marks
    bool threatFlashLit = false; // the open key's mark, while it flashes
    bool suggested = false;      // the suggestion's two marks
    CMove suggestion;
    bool operator==(const CSceneView&) const = default;
};

// How one piece is drawn, and the window rectangle that its drawing, its
// shadow and its mirror image can touch (whole: it reaches behind the eye).
struct CPieceLook
{
    bool hidden = false;
    float placement[16] = {};
    bool selected = false;
    float selectorScroll = 0.0f; // the glow's texture offset, when selected
    float flash = 0.0f;          // the refusal flash round it, 0 when none
    SceneRect reach;
    bool reachesEverywhere = false;
    bool operator==(const CPieceLook&) const = default;
};

constexpr int ScenePieces = 2 * PiecesPerSide;

struct CSceneSnapshot
{
    bool valid = false;
    CSceneView view;
    CPieceLook pieces[ScenePieces];
};

// The scene as the frame about to be drawn shows it, of `shown`. Needs
// `camera`; loads the camera's view into the model-view matrix (the frame
// loads its own right after) and leaves the projection as it found it.
CSceneSnapshot TakeSceneSnapshot(const CShownMatch& shown);

// What a frame showing `now` must draw over an image showing `shown`:
// false when it must draw everything (no valid image, the view changed, a
// changed piece reaches behind the eye); else true with `rect` the union of
// the old and new reach of every piece whose look changed (empty when none
// did).
bool ChangedRect(const CSceneSnapshot& shown, const CSceneSnapshot& now, SceneRect& rect);
