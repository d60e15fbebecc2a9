// SPDX-License-Identifier: GPL-3.0-or-later
// The orientation of a die: which face is on top, which looks toward +z and
// which toward -x (world x runs along the rows, z across the columns, y up).
// Opposite faces add up to 7, so the three faces fix the other three. A roll
// over a bottom edge turns the die a quarter about the x or the z axis.
#pragma once

#include "game/board.h"

#include <cstdint>

constexpr int32_t FaceSum = 7; // opposite faces add up to 7

constexpr int32_t OppositeFace(int32_t face)
{
    return FaceSum - face;
}

struct CDieOrientation
{
    // The faces at rest before any roll: 5 on top, 6 toward +z, 3 toward -x
    // (red's die 0).
    int8_t top = 5;
    int8_t posZ = 6;
    int8_t negX = 3;

    int32_t TopFace() const { return top; }
    int32_t PosZFace() const { return posZ; }
    int32_t NegXFace() const { return negX; }

    // The orientation after one roll in `d` (red's view); unchanged for a
    // `d` that is no step. Rolling toward +x (NextRow) the die turns about z
    // and the face that looked toward -x comes up; rolling toward -z
    // (NextColumn) it turns about x and the face toward +z comes up.
    constexpr CDieOrientation Rolled(StepDir d) const
    {
        switch (d)
        {
        case NextRow:
            return {negX, posZ, static_cast<int8_t>(OppositeFace(top))};
        case PrevRow:
            return {static_cast<int8_t>(OppositeFace(negX)), posZ, top};
        case NextColumn:
            return {posZ, static_cast<int8_t>(OppositeFace(top)), negX};
        case PrevColumn:
            return {static_cast<int8_t>(OppositeFace(posZ)), top, negX};
        default:
            return *this;
        }
    }

    bool operator==(const CDieOrientation&) const = default;
};

// The starting orientation of piece `index` (0..8, the key at 4) of `side`:
// a side's row shows the top faces 5, 1, 2, 6, (key), 6, 2, 1, 5; the -x face
// is 3 for every red piece and 4 for every green one. The key takes index
// 0's orientation (its faces never count). Index 0's orientation for an
// index or side out of range.
CDieOrientation StartingOrientation(int side, int index);

// Whether a die can show these faces: each 1..6, no two equal or opposite,
// and turned as a real die is (one of the 24 orientations the rolls reach;
// the mirror images are not).
bool IsPossibleOrientation(const CDieOrientation& o);
