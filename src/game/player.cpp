// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/player.h"

#include "assets/model_cache.h"

// Holds both sides' pieces and the bookkeeping of the move each is making. Setup gives the pieces
// their models and then places them, while Select fixes how many steps the chosen piece may make.
// The step rules then record each step in the history and counters, which UndoCount winds back one
// step at a time. ResetMoveState drops the whole move but moves no piece.
CPlayer players[2];

const char* const DieFiles[2] = {"Assets/reddie.3ds", "Assets/greendie.3ds"};
const char* const KeyFiles[2] = {"Assets/redkey.3ds", "Assets/greenkey.3ds"};

namespace
{
constexpr float RedHomeX = RowZeroX;    // row 0
constexpr float GreenHomeX = -RowZeroX; // row 7
constexpr int32_t KeyMoves = 1;

bool IsKeyName(PickName name)
{
    return name == RedKeyName || name == GreenKeyName;
}
} // namespace

void CPlayer::Setup(int side)
{
    // The side indexes the two-entry file arrays below, so other values must stop here.
    if (side != RedSide && side != GreenSide)
    {
        return;
    }
    // Every piece shows its side's kept die or key model: read at the first
    // game start, shared by later ones.
    ReleaseModels();
    const CModel& die = CachedModel(DieFiles[side]);
    const CModel& key = CachedModel(KeyFiles[side]);
    for (int index = 0; index < PiecesPerSide; ++index)
    {
        pieces[index].model.ShareFrom(index == KeyIndex ? key : die);
    }
    PlacePieces(side);
}

void CPlayer::ReleaseModels()
{
    for (CPiece& piece : pieces)
    {
        ForgetModel(piece.model);
    }
}

void CPlayer::PlacePieces(int side)
{
    if (side != RedSide && side != GreenSide)
    {
        return;
    }
    const PickName base = side == RedSide ? RedPickBase : GreenPickBase;
    for (int index = 0; index < PiecesPerSide; ++index)
    {
        CPiece& piece = pieces[index];
        piece.SetInitialOrientation(side, index);
        piece.x = side == RedSide ? RedHomeX : GreenHomeX;
        piece.y = PieceCentreY;
        piece.z = ColumnZeroZ - SquareSize * static_cast<float>(index);
        piece.pickName = base + index;
        piece.sinkProgress = 0.0f;
    }
}

CPiece* CPlayer::FindPiece(PickName name)
{
    for (CPiece& piece : pieces)
    {
        if (piece.pickName == name)
        {
            return &piece;
        }
    }
    return nullptr;
}

void CPlayer::Select(PickName name)
{
    if (moving)
    {
        return;
    }
    // Pieces are named 0 until they are placed, so an empty name is kept out of the search.
    CPiece* const found = name == EmptySquare ? nullptr : FindPiece(name);
    if (found != nullptr && !found->captured)
    {
        if (selected != nullptr)
        {
            selected->selected = false;
        }
        found->selected = true;
        selected = found;
    }
    if (selected == nullptr)
    {
        return;
    }
    // A die still rolling back from a step taken back is counted by the face
    // it will show when it comes to rest.
    movesLeft = IsKeyName(selected->pickName) ? KeyMoves : selected->TopFaceAtRest();
    // Old history entries may stay: LastDirection reads only the entry at stepCount - 1, and new
    // steps overwrite from the start.
    stepCount = 0;
    segmentCount = 0;
}

void CPlayer::UndoCount()
{
    const int32_t s = stepCount;
    if (s <= 0 || s > MaxMoveSteps)
    {
        return;
    }
    // history[k - 1] holds step k.
    const bool continuedStraight = s > 1 && history[s - 2] == history[s - 1];
    if (!continuedStraight)
    {
        --segmentCount;
    }
    ++movesLeft;
    stepCount = s - 1;
    if (stepCount == 0)
    {
        // With no steps left to undo, Select works again and another piece may be chosen.
        moving = false;
    }
}

void CPlayer::ResetMoveState()
{
    for (CPiece& piece : pieces)
    {
        piece.selected = false;
        // This drops a roll without CommitRoll, so the piece keeps its square and orientation from
        // before it.
        piece.rollDir = NoStep;
    }
    selected = nullptr;
    movesLeft = 0;
    stepCount = 0;
    segmentCount = 0;
    moving = false;
    for (StepDir& step : history)
    {
        step = NoStep;
    }
}

// Captured pieces count too, as do rolls that take a step back.
bool AllPiecesAtRest()
{
    for (const CPlayer& player : players)
    {
        for (const CPiece& piece : player.pieces)
        {
            if (piece.rollDir != NoStep)
            {
                return false;
            }
        }
    }
    return true;
}
