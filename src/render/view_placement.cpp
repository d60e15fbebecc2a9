// SPDX-License-Identifier: GPL-3.0-or-later
#include "render/view_placement.h"

#include "game/board.h"
#include "render/camera.h"
#include "render/frame.h"

#include <algorithm>
#include <iterator>

namespace
{
int viewSide = RedSide;

void PlaceCamera(int side)
{
    // Without a camera nothing is placed here, yet PlaceViewForSide still records the side and
    // sets the light.
    if (camera != nullptr)
    {
        camera->Set(ViewEyes[side], ViewTarget, ViewUp);
    }
}
} // namespace

void PlaceViewForSide(int side)
{
    // Checked first because the side indexes ViewEyes and ViewLights; any other value leaves
    // everything as it was.
    if (!IsSide(side))
    {
        return;
    }
    viewSide = side;
    PlaceCamera(side);
    std::copy(std::begin(ViewLights[side]), std::end(ViewLights[side]), lightPosition);
}

void ReturnCameraToViewSide()
{
    PlaceCamera(viewSide);
}

int ViewSide()
{
    return viewSide;
}

void ResetViewPlacement()
{
    viewSide = RedSide;
}
