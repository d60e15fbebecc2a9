// SPDX-License-Identifier: GPL-3.0-or-later
// CPlayer: one side, its nine pieces and the move it is making. The two sides
// are the static `players` array, red (side 0) first.
#pragma once

#include "common/types.h"
#include "game/piece.h"

#include <cstdint>

constexpr int MaxMoveSteps = 6; // no die shows more than 6

class CPlayer
{
  public:
    CPlayer() = default;
    // `selected` points into `pieces`, so a copy would point into the original.
    CPlayer(const CPlayer&) = delete;
    CPlayer& operator=(const CPlayer&) = delete;

    CPiece pieces[PiecesPerSide];       // index 0..8, the key at KeyIndex
    CPiece* selected = nullptr;         // the piece moving or about to move, or null
    int32_t movesLeft = 0;              // steps still allowed in the move in progress
    int32_t stepCount = 0;              // steps made in the move in progress
    int32_t segmentCount = 0;           // straight segments of the move in progress
    bool moving = false;                // a step of this turn's move has been made
    StepDir history[MaxMoveSteps] = {}; // history[k - 1] holds step k

    // Prepares all nine pieces for a new game: loads their models and places
    // them. The die file is read once, into piece 0, and the other dice share
    // that model; the key has its own file. Throws CERROR from the model
    // loader; what was loaded stays until ReleaseModels. Leaves the move
    // state alone (see ResetMoveState).
    void Setup(int side);

    // The placing half of Setup, which needs no GL: for each piece the
    // starting orientation and square, the position on the home row and the
    // pick name. Ignores a side outside 0..1.
    void PlacePieces(int side);

    // Releases the models that the pieces own: piece 0's die model and the
    // key's. The other dice only show piece 0's model and own nothing.
    void ReleaseModels();

    // The piece of this side with that name, captured ones included; or null.
    CPiece* FindPiece(PickName name);

    // Selects a piece of this side and fixes the number of steps of its move
    // from the face it shows at rest (1 for a key). A name of the other side,
    // 0 or a captured piece selects nothing new; the current selection, if
    // any, keeps its piece and has its steps fixed anew. Does nothing once a
    // step of the move has been made.
    void Select(PickName name);

    // Counts the latest step out of the move state.
    void UndoCount();

    // Clears the selection and the move: no selected piece or flag, no moves
    // or steps, no history, and every piece at rest. Starting a game calls it
    // for both sides so that nothing of an interrupted move carries over.
    void ResetMoveState();

    // Draws the nine pieces in index order (render/piece_draw.cpp).
    void Draw();
};

extern CPlayer players[2];

// Each side's die and key model files (red first).
extern const char* const DieFiles[2];
extern const char* const KeyFiles[2];

// Whether no piece of either side has a roll under way.
bool AllPiecesAtRest();
