// SPDX-License-Identifier: GPL-3.0-or-later
// CPlacedModel: a model with a position, for the three scene models that a
// game loads at its start (the board, the board top, the selector) and
// releases at its close.
#pragma once

#include "assets/model.h"
#include "common/vector.h"

class CPlacedModel
{
  public:
    Vec3 position;
    CModel model;

    // The model translated by `position` on the current model-view matrix,
    // which is left as it was.
    void Draw();

    // Only the triangles' depth and stencil, for a pass that writes no colour:
    // no program, light or texture, so no pixel is shaded.
    void DrawDepthOnly();
};

// "Assets/board.3ds" and "Assets/boardtop.3ds", both at (0, 0, 0), and
// "Assets/selector.3ds", whose position is never used: the piece drawing
// draws its model directly on the selected piece.
extern CPlacedModel boardModel;
extern CPlacedModel selectorModel;
extern CPlacedModel boardTopModel;

constexpr const char* BoardModelFile = "Assets/board.3ds";
constexpr const char* SelectorModelFile = "Assets/selector.3ds";
constexpr const char* BoardTopModelFile = "Assets/boardtop.3ds";
