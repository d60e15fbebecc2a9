#include "game/player.h"

CPlayer players[2];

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
    // Loading the models (the die file once per side, the other dice sharing
    // it, the key from its own file) joins here with the model record.
    PlacePieces(side);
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
        moving = false;
    }
}

void CPlayer::ResetMoveState()
{
    for (CPiece& piece : pieces)
    {
        piece.selected = false;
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
