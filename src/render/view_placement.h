// SPDX-License-Identifier: GPL-3.0-or-later
// The view behind a side: the camera behind the side's home row looking at
// the board's middle, and the light across the board from it. The side the
// view was last placed behind is the view side, to which the camera comes
// back (the Home key, and each turn at one computer with a person on each
// side, when the board turns toward it).
#pragma once

#include "common/vector.h"

// The camera's eye behind each side's home row, red first; it looks at the
// board's middle, y up.
constexpr Vec3 ViewEyes[2] = {{-52.0f, 62.0f, 0.0f}, {52.0f, 62.0f, 0.0f}};
constexpr Vec3 ViewTarget = {0.0f, 0.0f, 0.0f};
constexpr Vec3 ViewUp = {0.0f, 1.0f, 0.0f};
// The light (x, y, z, w) for each side's view: across the board from it.
constexpr float ViewLights[2][4] = {{40.0f, 50.0f, 30.0f, 1.0f}, {-40.0f, 50.0f, 30.0f, 1.0f}};

// The camera (when there is one) and the light behind `side`, which becomes
// the view side; nothing for a value that is no side.
void PlaceViewForSide(int side);

// The camera alone back behind the view side; the light stays where it is.
void ReturnCameraToViewSide();

// The side the view was last placed behind; red before any.
int ViewSide();

// Red is the view side again (program reset).
void ResetViewPlacement();
