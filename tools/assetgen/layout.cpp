// SPDX-License-Identifier: GPL-3.0-or-later
#include "layout.h"

#include <cmath>

namespace layout
{
// Tables and small calculations that place a die's faces, its pips and texture cells, and the
// board frame's cross-section. The two tables are built once and handed out by reference;
// FrameProfileV derives its texture coordinates from the profile, so the two stay in step.
const std::array<CubeFace, 6>& CubeFaces()
{
    static const std::array<CubeFace, 6> faces{{
        {5, {0, 1, 0}, {1, 0, 0}, {0, 0, -1}},
        {2, {0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
        {3, {1, 0, 0}, {0, 0, -1}, {0, 1, 0}},
        {4, {-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
        {1, {0, 0, 1}, {1, 0, 0}, {0, 1, 0}},
        {6, {0, 0, -1}, {-1, 0, 0}, {0, 1, 0}},
    }};
    return faces;
}

std::vector<std::array<float, 2>> PipCentres(int value)
{
    const float o = kPipOffset;
    switch (value)
    {
    case 1:
        return {{0, 0}};
    case 2:
        return {{-o, -o}, {o, o}};
    case 3:
        return {{-o, -o}, {0, 0}, {o, o}};
    case 4:
        return {{-o, -o}, {o, -o}, {-o, o}, {o, o}};
    case 5:
        return {{-o, -o}, {o, -o}, {-o, o}, {o, o}, {0, 0}};
    case 6:
        return {{-o, -o}, {-o, 0}, {-o, o}, {o, -o}, {o, 0}, {o, o}};
    default:
        return {};
    }
}

std::array<float, 2> DieCellOrigin(int value)
{
    // Values run from 1 to 6, row by row: 6 is cell 5, column 1 of row 1, so its corner is (0.25,
    // 0.5).
    const int cell = value - 1;
    return {static_cast<float>(cell % kDieAtlasColumns) / kDieAtlasColumns,
            static_cast<float>(cell / kDieAtlasColumns) / kDieAtlasRows};
}

const std::vector<ProfilePoint>& FrameProfile()
{
    static const std::vector<ProfilePoint> profile{
        {0.0f, 2.3f}, {0.0f, 2.95f}, {0.25f, 3.2f}, {3.3f, 3.2f},
        {3.7f, 2.8f}, {3.7f, 1.25f}, {4.1f, 0.9f},  {4.1f, 0.0f},
    };
    return profile;
}

std::vector<float> FrameProfileV()
{
    const auto& p = FrameProfile();
    std::vector<float> v(p.size(), 0.0f);
    for (std::size_t i = 1; i < p.size(); ++i)
        v[i] = v[i - 1] + std::hypot(p[i].out - p[i - 1].out, p[i].y - p[i - 1].y);
    // The divisor is the last element, which the loop reaches last, so the points before it are
    // divided by the full length and it becomes 1 itself.
    for (float& x : v)
        x /= v.back();
    return v;
}
} // namespace layout
