// SPDX-License-Identifier: GPL-3.0-or-later
// 4 x 4 matrices of floats, column-major as GL keeps them: the element of
// row r and column c is at [c * 4 + r].
#pragma once

#include <array>

using Matrix4 = std::array<float, 16>;

// a x b, for 16 floats each.
Matrix4 MultiplyMatrices(const float* a, const float* b);

// The turn that glRotatef(degrees, 0, 1, 0) multiplies by.
Matrix4 TurnAboutY(float degrees);
