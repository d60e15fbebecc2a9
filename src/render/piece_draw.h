// SPDX-License-Identifier: GPL-3.0-or-later
// Piece drawing: each piece where the match and the animation place it, in
// its faces' orientation, tipping over its bottom edge while it rolls, sunk
// while it is taken, under its pick name, with the selector on the side to
// move's selected piece. Drawing reads the match and the animation and
// changes neither: every pass of a frame (shadow map, main, mirrored,
// selection) shows the moment the frame's Update left.
#pragma once

#include "assets/model.h"
#include "common/vector.h"
#include "game/die_orientation.h"
#include "render/match_animation.h"

constexpr float PieceHalfEdge = 2.75f;

// How one piece is drawn now.
struct CPiecePose
{
    bool taken = false;       // captured in the match
    bool shows = true;        // drawn at all: not taken, or taken and still in sight
    Vec3 centre;              // where it stands, or the centre of the square its roll left
    CDieOrientation faces;    // its faces, or those its roll left with
    StepDir rollDir = NoStep; // the roll under way, red's view
    float rollDegrees = 0.0f; // how far it has tipped
    float sink = 0.0f;        // taken: 0 standing, 1 out of sight
    bool selected = false;    // the side to move's selected piece: the selector is drawn on it

    bool operator==(const CPiecePose& other) const
    {
        return taken == other.taken && shows == other.shows && centre.x == other.centre.x &&
               centre.y == other.centre.y && centre.z == other.centre.z && faces == other.faces &&
               rollDir == other.rollDir && rollDegrees == other.rollDegrees && sink == other.sink &&
               selected == other.selected;
    }
};

// The pose of piece `index` of `side` as the match and the animation have it.
CPiecePose PoseOf(const CShownMatch& shown, int side, int index);

// Whether a piece is out of sight: a taken piece that no piece is taking or
// whose sink is over, and every taken piece in a selection pass.
bool PieceHidden(const CPiecePose& pose);

// The board axes seen from a die turned to its faces: the rows of its
// model-to-board rotation.
struct CDieAxes
{
    Vec3 x;
    Vec3 y;
    Vec3 z;
};

// Multiplies the model-view matrix by the translation to `centre` and the
// rotations that turn the model's rest layout (5 on top, 4 toward -x, 1
// toward +z) to `faces`; returns the board axes in the die's own frame.
CDieAxes ApplyOrientation(const CDieOrientation& faces, Vec3 centre);

// The tip by `degrees` over the bottom edge toward `dir`, applied to the
// model-view after ApplyOrientation: the pivot and axis are fixed in board
// coordinates and handed to GL in the die's own frame through `axes`.
// Nothing for a `dir` that is no step.
void ApplyRollTransform(const CDieAxes& axes, StepDir dir, float degrees);

// The matrix that takes the piece's model to board coordinates as drawn:
// sunk when taken, in its orientation, tipped by the roll under way;
// column-major. Uses the model-view stack and leaves it as it was.
void PiecePlacement(const CPiecePose& pose, float (&matrix)[16]);

// Draws `model` under `name` in the pose, and the selector on it with its
// texture offset `selectorScroll` when the pose is selected and
// `withSelector`. Draws a hidden pose too: the caller decides what shows.
// With `mirrorDetail` the model is drawn as its mirror image is
// (render/mirror_detail.h).
void DrawPieceModel(const CPiecePose& pose, CModel& model, PickName name, bool withSelector,
                    float selectorScroll, bool mirrorDetail = false);

// One piece of the shown match, unless it is hidden or the frame redraws a
// rectangle it does not reach (render/scene_cache.h). `withSelector` false:
// the main pass draws the opaque scene first and the selector's glow over it
// later (DrawSelectorGlow).
void DrawPiece(const CShownMatch& shown, int side, int index, bool withSelector = true);

// As DrawPiece with the selector, the model in its mirror image's low detail.
void DrawMirrorImage(const CShownMatch& shown, int side, int index);

// The eighteen pieces, red's then green's, each in index order.
void DrawPieces(const CShownMatch& shown);

// The selector alone on the selected piece when it shows, in the pose the
// piece is drawn in.
void DrawSelectorGlow(const CShownMatch& shown, int side, int index);
