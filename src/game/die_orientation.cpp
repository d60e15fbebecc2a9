// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/die_orientation.h"

#include "game/piece.h"

#include <utility>

const int32_t FaceRingA[FaceRingSize] = {1, 4, 6, 3};
const int32_t FaceRingB[FaceRingSize] = {1, 2, 6, 5};
const int32_t FaceRingC[FaceRingSize] = {2, 3, 5, 4};

StepDir OppositeDir(StepDir d)
{
    switch (d)
    {
    case NextRow:
        return PrevRow;
    case PrevRow:
        return NextRow;
    case NextColumn:
        return PrevColumn;
    case PrevColumn:
        return NextColumn;
    default:
        return NoStep;
    }
}

SquareIndex SquareOffset(StepDir d)
{
    switch (d)
    {
    case NextRow:
        return BoardColumns;
    case PrevRow:
        return -BoardColumns;
    case NextColumn:
        return 1;
    case PrevColumn:
        return -1;
    default:
        return 0;
    }
}

namespace
{
// The starting orientation of one index, with the red and green entries of
// the two rings that differ between the sides (the -x face is 3 for every
// red die and 4 for every green one).
struct StartOrientation
{
    const int32_t* topRing;
    int32_t topIndex;
    const int32_t* negXRing;
    int32_t posZIndex[2]; // posZRing is FaceRingB for every index
    int32_t negXIndex[2];
};

// Index i and 8 - i start alike, so the table covers indices 0 to 4.
const StartOrientation StartTable[] = {
    {FaceRingC, 2, FaceRingA, {2, 0}, {3, 1}}, // 0, 8: top 5
    {FaceRingA, 0, FaceRingC, {3, 1}, {1, 3}}, // 1, 7: top 1
    {FaceRingC, 0, FaceRingA, {0, 2}, {3, 1}}, // 2, 6: top 2
    {FaceRingA, 2, FaceRingC, {1, 3}, {1, 3}}, // 3, 5: top 6
    {FaceRingC, 2, FaceRingA, {2, 0}, {3, 1}}, // 4, the key: as index 0
};

constexpr SquareIndex GreenHomeFirstSquare = BoardSquares - BoardColumns; // 63

// The first position at which the ring holds the face; the orientation
// invariants guarantee there is one.
int32_t FindFace(const int32_t* ring, int32_t face)
{
    for (int32_t i = 0; i < FaceRingSize; ++i)
    {
        if (ring[i] == face)
        {
            return i;
        }
    }
    return 0;
}
} // namespace

void CPiece::SetInitialOrientation(int side, int index)
{
    if (side < 0 || side > 1 || index < 0 || index >= PiecesPerSide)
    {
        return;
    }
    const int row = index <= KeyIndex ? index : PiecesPerSide - 1 - index;
    const StartOrientation& start = StartTable[row];
    topRing = start.topRing;
    topIndex = start.topIndex;
    posZRing = FaceRingB;
    posZIndex = start.posZIndex[side];
    negXRing = start.negXRing;
    negXIndex = start.negXIndex[side];
    square = side == 0 ? index : GreenHomeFirstSquare + index;
}

int32_t CPiece::TopFace() const
{
    return topRing[topIndex];
}

int32_t CPiece::PosZFace() const
{
    return posZRing[posZIndex];
}

int32_t CPiece::NegXFace() const
{
    return negXRing[negXIndex];
}

int32_t CPiece::TopFaceAtRest() const
{
    switch (rollDir)
    {
    case NextRow:
        return NegXFace();
    case PrevRow:
        return OppositeFace(NegXFace());
    case NextColumn:
        return PosZFace();
    case PrevColumn:
        return OppositeFace(PosZFace());
    default:
        return TopFace();
    }
}

void CPiece::CommitRoll()
{
    if (!IsStepDir(rollDir))
    {
        return;
    }
    const int32_t top = TopFace();
    const int32_t posZ = PosZFace();
    const int32_t negX = NegXFace();
    int32_t newTop = top;
    int32_t newPosZ = posZ;
    int32_t newNegX = negX;
    switch (rollDir)
    {
    case NextRow: // turns about z: the -x face comes up
        newTop = negX;
        newNegX = OppositeFace(top);
        break;
    case PrevRow:
        newTop = OppositeFace(negX);
        newNegX = top;
        break;
    case NextColumn: // turns about x: the +z face comes up
        newTop = posZ;
        newPosZ = OppositeFace(top);
        break;
    case PrevColumn:
        newTop = OppositeFace(posZ);
        newPosZ = top;
        break;
    }
    // The ring the faces turn in keeps its slot; the other two change places.
    if (rollDir == NextRow || rollDir == PrevRow)
    {
        std::swap(posZRing, negXRing);
        x += rollDir == NextRow ? SquareSize : -SquareSize;
    }
    else
    {
        std::swap(topRing, negXRing);
        z += rollDir == NextColumn ? -SquareSize : SquareSize;
    }
    topIndex = FindFace(topRing, newTop);
    posZIndex = FindFace(posZRing, newPosZ);
    negXIndex = FindFace(negXRing, newNegX);
    square += SquareOffset(rollDir);
}
