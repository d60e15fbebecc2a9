// SPDX-License-Identifier: GPL-3.0-or-later
// The perspective's vertical field of view for a window's shape. The board
// fits a window of 4:3 at 45 degrees with room to spare; a wider window keeps
// 45 degrees (the board's height sets the fit), a narrower one (a tall
// window) widens the vertical angle until the horizontal one is what a 4:3
// window has, so the board's sides stay in sight. The frame's projection,
// picking and the HUD's layout all take the angle from here.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

constexpr double BaseFieldOfViewDegrees = 45.0;
constexpr double NarrowestFullViewAspect = 4.0 / 3.0;

inline double ViewFieldOfViewDegrees(int32_t width, int32_t height)
{
    const double aspect =
        static_cast<double>(std::max(width, 1)) / static_cast<double>(std::max(height, 1));
    if (aspect >= NarrowestFullViewAspect)
    {
        return BaseFieldOfViewDegrees;
    }
    constexpr double DegreesPerRadian = 180.0 / 3.14159265358979323846;
    const double halfTangent = std::tan(BaseFieldOfViewDegrees / 2.0 / DegreesPerRadian) *
                               NarrowestFullViewAspect / aspect;
    return 2.0 * std::atan(halfTangent) * DegreesPerRadian;
}
