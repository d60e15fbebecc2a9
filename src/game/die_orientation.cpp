// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/die_orientation.h"

#include <array>

namespace
{
constexpr int Faces = 6;

struct StartFaces
{
    int8_t top;
    int8_t posZ[2]; // red, green
};

// Index i and 8 - i start alike, so the table covers indices 0 to 4.
constexpr StartFaces StartTable[] = {
    {5, {6, 1}}, // 0, 8
    {1, {5, 2}}, // 1, 7
    {2, {1, 6}}, // 2, 6
    {6, {2, 5}}, // 3, 5
    {5, {6, 1}}, // 4, the key: as index 0
};
constexpr int8_t StartNegX[2] = {3, 4};

// Every orientation a die reaches by rolling, by top and +z face: the -x face
// it has there, or 0 where none is reached.
using ReachTable = std::array<int8_t, Faces * Faces>;

constexpr int ReachIndex(int top, int posZ)
{
    return (top - 1) * Faces + (posZ - 1);
}

constexpr ReachTable FindReachable()
{
    ReachTable reached = {};
    std::array<CDieOrientation, Faces * Faces> pending = {};
    int count = 0;
    const CDieOrientation start;
    pending[count++] = start;
    reached[ReachIndex(start.top, start.posZ)] = start.negX;
    while (count > 0)
    {
        const CDieOrientation from = pending[--count];
        for (StepDir d = NextRow; d <= PrevColumn; ++d)
        {
            const CDieOrientation to = from.Rolled(d);
            int8_t& slot = reached[ReachIndex(to.top, to.posZ)];
            if (slot == 0)
            {
                slot = to.negX;
                pending[count++] = to;
            }
        }
    }
    return reached;
}
// Found while compiling: read-only data.
constexpr ReachTable Reachable = FindReachable();
} // namespace

CDieOrientation StartingOrientation(int side, int index)
{
    if (!IsSide(side) || index < 0 || index >= PiecesPerSide)
    {
        return CDieOrientation{};
    }
    const int row = index <= KeyIndex ? index : PiecesPerSide - 1 - index;
    const StartFaces& start = StartTable[row];
    return {start.top, start.posZ[side], StartNegX[side]};
}

bool IsPossibleOrientation(const CDieOrientation& o)
{
    if (o.top < 1 || o.top > Faces || o.posZ < 1 || o.posZ > Faces || o.negX < 1 ||
        o.negX > Faces)
    {
        return false;
    }
    return Reachable[ReachIndex(o.top, o.posZ)] == o.negX;
}
