// SPDX-License-Identifier: GPL-3.0-or-later
// CPiece: one die or key, with its place on the board, its orientation and
// the state of the roll under way. The rules (game.h) decide and start rolls;
// the piece drawing animates them and calls CommitRoll when one ends.
#pragma once

#include "assets/model.h"
#include "common/types.h"
#include "common/vector.h"
#include "game/die_orientation.h"

#include <cstdint>

constexpr int RedSide = 0; // sides, also the index into `players`
constexpr int GreenSide = 1;

class CPiece
{
  public:
    float x = 0.0f; // world position of the centre; moves by SquareSize at each roll's end
    float y = 0.0f;
    float z = 0.0f;
    CModel model;             // loaded by CPlayer::Setup, released when the game closes
    PickName pickName = 0;    // 16 + index red, 256 + index green; 0 before set-up
    StepDir rollDir = NoStep; // roll under way; set by the rules, cleared by the animation
    bool selected = false;    // its side's selected piece: the selector is drawn on it
    bool captured = false;    // taken: neither pickable nor on the board
    // A taken piece stays in sight until the piece that took it arrives on
    // its square, then sinks: 0 standing, 1 out of sight (render/piece_feedback.h).
    float sinkProgress = 0.0f;

    // Orientation. Invariants: the three pointers name three different rings;
    // the top, +z and -x faces are entries of their rings and no two of them
    // are opposite. A new piece holds a valid one (top 5, +z 6, -x 3), so
    // every face lookup is safe before set-up.
    const int32_t* topRing = FaceRingC;  // faces around world z: top, +x, bottom, -x
    const int32_t* posZRing = FaceRingB; // faces around world x: top, +z, bottom, -z
    const int32_t* negXRing = FaceRingA; // faces around world y: +x, +z, -x, -z
    int32_t topIndex = 2;                // topRing[topIndex] is on top
    int32_t posZIndex = 2;               // posZRing[posZIndex] faces +z
    int32_t negXIndex = 3;               // negXRing[negXIndex] faces -x

    SquareIndex square = 0; // the square it stands on; changes only when a roll ends
    float rollSeconds = RollSeconds;

    // The world axes in the die's own frame, refreshed by the piece drawing.
    Vec3 axisX;
    Vec3 axisY;
    Vec3 axisZ;

    // Starting orientation and square of piece `index` (0..8, key at 4) of
    // `side` (0 red, 1 green). Position and name are set by CPlayer.
    void SetInitialOrientation(int side, int index);

    // The faces on top, toward +z and toward -x, each 1..6.
    int32_t TopFace() const;
    int32_t PosZFace() const;
    int32_t NegXFace() const;

    // The top face the die will show once the roll under way has ended; the
    // same as TopFace when it is at rest.
    int32_t TopFaceAtRest() const;

    // Applies the roll named by rollDir to orientation, square and position;
    // does nothing unless rollDir is 1..4. Leaves rollDir to the caller and
    // never looks at the board.
    void CommitRoll();

    // Draws the piece under its pick name where it stands, in its
    // orientation, tipping over its bottom edge while a roll is under way, and
    // the selector on it when it is selected (unless `withSelector` is false:
    // the main pass draws the opaque scene first and the selector's glow over
    // it later, through DrawSelectorGlow). Advances the roll (committing it
    // past 89 degrees) by frameSeconds unless the frame's rolls are held
    // (render/piece_draw.h: the first pass of a frame advances it), and the
    // selector's scroll in every pass that draws the selector. A captured
    // piece pushes no name; it is drawn only until it has sunk
    // (TakenPieceShows), never in the selection pass. Defined with the
    // rendering (render/piece_draw.cpp).
    void Draw(bool withSelector = true);

    // The selector alone on a selected piece that shows, in the placement
    // Draw gives it this pass (the roll is not advanced again); advances the
    // selector's scroll.
    void DrawSelectorGlow();

    // Multiplies the model-view matrix by the piece's translation and its
    // orientation rotations, and refreshes axisX, axisY, axisZ.
    void ApplyOrientation();
};
