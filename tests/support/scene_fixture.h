// SPDX-License-Identifier: GPL-3.0-or-later
// A game at its starting position for drawing tests: both sides placed on
// their home rows, every piece drawn as the coloured face cube, the camera
// behind red, play on. Needs no art files.
#pragma once

#include "assets/model.h"
#include "support/gl_context.h"

// Where a board point shows in the 800 x 600 window through the picking
// projection (45 degrees, near 0.1, far 300) and the camera turned by
// restAngle: client pixels, origin top left.
void Project(float x, float y, float z, int* windowX, int* windowY);

class SceneTest : public GLTest
{
  protected:
    void SetUp() override;
    void TearDown() override;

    CModel cube;
};
