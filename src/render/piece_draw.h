// SPDX-License-Identifier: GPL-3.0-or-later
// Piece drawing: the state that the roll animation and the selector share
// across all pieces and all passes. CPiece::Draw, CPiece::ApplyOrientation
// and CPlayer::Draw are defined in piece_draw.cpp.
#pragma once

class CPiece;

// Progress of the quarter turn under way, in degrees; one value serves every
// piece because only one piece rolls at a time. 0 at rest.
extern float rollAngle;

// Texture offset of the selector; moves 0.1 units per second, wraps to 0
// past 10.
extern float selectorScroll;

constexpr float RollDegrees = 90.0f;
constexpr float RollCommitDegrees = 89.0f; // the draw passing this commits the roll
constexpr float PieceHalfEdge = 2.75f;
constexpr float SelectorScrollPerSecond = 0.1f;
constexpr float SelectorScrollWrap = 10.0f;

// While set, drawing a piece leaves its roll and the selector's scroll where
// they are. A frame draws the pieces in up to three passes (shadow map, main,
// mirrored) and the selector in two; the frame's own step (AdvancePieceMotion)
// moves both on once, and the passes draw under a hold, so a roll and the
// glow's drift take their time whichever passes the settings switch on.
// (The selection pass of picking is a frame of its own.) Held by a scope,
// never left set.
extern bool pieceMotionHeld;

class CPieceMotionHold
{
  public:
    CPieceMotionHold(bool hold = true) : previous(pieceMotionHeld)
    {
        pieceMotionHeld = previous || hold;
    }
    ~CPieceMotionHold()
    {
        pieceMotionHeld = previous;
    }
    CPieceMotionHold(const CPieceMotionHold&) = delete;
    CPieceMotionHold& operator=(const CPieceMotionHold&) = delete;

  private:
    bool previous;
};

// The frame's step of the roll under way and of the selector's scroll (when
// a piece shown is selected), made once before the frame's passes, which
// then draw under a CPieceMotionHold: every pass shows the same state, and
// what the kept scene image compares before drawing is what is drawn. A
// piece out of sight does not roll, as when drawing it.
void AdvancePieceMotion();

// Whether a piece is out of sight: a taken piece that no piece is taking or
// whose sink is over, and every taken piece in a selection pass.
bool PieceHidden(const CPiece& piece);

// The matrix that takes the piece's model to board coordinates as drawn
// now: sunk when taken, in its orientation, tipped by the roll under way;
// column-major. Uses the model-view stack and leaves it as it was.
void PiecePlacement(CPiece& piece, float (&matrix)[16]);

// The tip of a rolling piece by rollAngle over its bottom edge toward its
// rollDir, applied to the model-view after ApplyOrientation: the pivot and
// axis are fixed in board coordinates and handed to GL in the die's own
// frame through the piece's axis vectors. Nothing for a piece at rest.
void ApplyRollTransform(const CPiece& piece);
