// SPDX-License-Identifier: GPL-3.0-or-later
// A game at its starting position for drawing tests: both sides on their
// home rows, people on both sides, every piece drawn as the coloured face
// cube, the camera behind red, play on. Needs no art files. And the frame
// loop's pass as tests make it: the animation's step, then the frame.
#pragma once

#include "assets/model.h"
#include "game/match.h"
#include "support/gl_context.h"
#include "support/picture.h"

#include <string>

// Where a board point shows in the 800 x 600 window through the picking
// projection (45 degrees, near 0.1, far 300) and the camera turned by the
// board's rest angle: client pixels, origin top left.
void Project(float x, float y, float z, int* windowX, int* windowY);

// Where the centre of a piece standing on square `s` shows, as Project.
void ProjectSquare(int s, float height, int* windowX, int* windowY);

// The session's match replaced by `match` (who plays each side stays) and
// an animation step of no time of its own taking it: every piece at rest
// where the match has it, no taken piece in sight.
void ShowMatch(const CMatch& match);

// One pass of the frame loop: the animation's step by the frame time
// (frameTimer.frameSeconds), then the frame drawn with RenderFrame.
void PlayFrame();

// The same, the frame read back and, when `path` is not empty, written as a
// PNG (support/picture.h, RenderPicture).
Picture PlayPicture(const std::string& path);

class SceneTest : public GLTest
{
  protected:
    void SetUp() override;
    void TearDown() override;

    CModel cube;
};
