// SPDX-License-Identifier: GPL-3.0-or-later
// The models a game loads at its start and releases at its close: the three
// scene models, each with a position (CPlacedModel: the board, the board top,
// the selector), and the pieces' models, one die and one key per side.
#pragma once

#include "assets/model.h"
#include "common/vector.h"
#include "game/board.h"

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

// Each side's die and key model files, red first.
constexpr const char* DieModelFiles[2] = {"Assets/reddie.3ds", "Assets/greendie.3ds"};
constexpr const char* KeyModelFiles[2] = {"Assets/redkey.3ds", "Assets/greenkey.3ds"};

// Every die of a side shows its side's die model, the key its key model;
// each shows the kept model of its file (assets/model_cache.h).
extern CModel dieModels[2];
extern CModel keyModels[2];

// The model piece `index` of `side` shows (red's die for a value out of range).
CModel& PieceModel(int side, int index);
