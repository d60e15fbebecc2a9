// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "canvas.h"

// The six faces of the environment box, in the order the box loads them:
// +x, -x, -z, +z, +y, -y. Each texel is the colour of one direction of a dusk
// sky, seen from the box's centre through that texel, with the box's own
// texture-coordinate layout, so neighbouring faces meet without a seam.
enum SkyFace
{
    SkyPosX,
    SkyNegX,
    SkyNegZ,
    SkyPosZ,
    SkyPosY,
    SkyNegY,
};

// Direction through face texture coordinate (s, t), t growing upwards in the
// image; not normalised.
void SkyDirection(SkyFace face, float s, float t, float out[3]);

// Colour of the dusk sky in a direction (not necessarily normalised).
Rgba SkyColour(float x, float y, float z);

CCanvas SkyFaceImage(SkyFace face, int size);
