// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/matrix.h"

#include <cmath>

// Multiplies and builds column-major matrices; each product element is a row of a times a column
// of b, so on a column vector b acts first.
Matrix4 MultiplyMatrices(const float* a, const float* b)
{
    Matrix4 out{};
    for (int column = 0; column < 4; ++column)
    {
        for (int row = 0; row < 4; ++row)
        {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k)
            {
                sum += a[k * 4 + row] * b[column * 4 + k];
            }
            out[column * 4 + row] = sum;
        }
    }
    return out;
}

Matrix4 TurnAboutY(float degrees)
{
    const float radians = degrees * 3.14159265f / 180.0f;
    const float c = std::cos(radians);
    const float s = std::sin(radians);
    // Listed column by column: at 90 degrees c is 0 and s is 1, turning x to -z.
    return {c, 0, -s, 0, 0, 1, 0, 0, s, 0, c, 0, 0, 0, 0, 1};
}
