// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/frame_timer.h"
#include "render/camera.h"
#include "support/gl_context.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

namespace
{
void ExpectNear(Vec3 a, Vec3 b, float tolerance = 1e-4f)
{
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}
} // namespace

TEST(Camera, MovementsScaleWithFrameTimeAndKeepTheView)
{
    CCamera cam({0, 0, 20}, {0, 0, 0}, {0, 1, 0});
    // The frame time is set by hand: four steps of 0.25 s carry the eye 20 units, from z = 20 to
    // 0, and the target as far.
    frameTimer.frameSeconds = 0.25f;
    for (int i = 0; i < 4; ++i) // one second held
    {
        cam.MoveForward(1);
    }
    ExpectNear(cam.eye, {0, 0, 0});
    ExpectNear(cam.target, {0, 0, -20});
    frameTimer.frameSeconds = 1.0f;
    cam.Strafe(1); // view (0,0,-1) x up (0,1,0) = (1,0,0): to the right
    ExpectNear(cam.eye, {20, 0, 0});
    cam.MoveVertical(-1);
    ExpectNear(cam.eye, {20, -20, 0});
    // Still the starting offset, (0,0,0) - (0,0,20): a move shifts eye and target together.
    ExpectNear(cam.target - cam.eye, {0, 0, -20});
}

TEST(Camera, RotateAboutUpAndRight)
{
    CCamera cam({0, 0, 0}, {0, 0, -10}, {0, 1, 0});
    cam.Rotate(static_cast<float>(M_PI / 2), false); // a quarter turn left
    ExpectNear(cam.target, {-10, 0, 0});
    // Back to the start pose: after the quarter turn the right axis would be -z, not the +x the
    // next step relies on.
    cam.Set({0, 0, 0}, {0, 0, -10}, {0, 1, 0});
    cam.Rotate(static_cast<float>(M_PI / 2), true); // right is +x: looks up
    ExpectNear(cam.target, {0, 10, 0});
    // The up vector stays as given, even with the view now parallel to it.
    ExpectNear(cam.up, {0, 1, 0});
}

using CameraGL = GLTest;

TEST_F(CameraGL, InverseTimesViewIsIdentity)
{
    CCamera cam({-52, 62, 0}, {0, 0, 0}, {0, 1, 0});
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    cam.Apply();
    const float* q = cam.InverseViewMatrix();
    const float* m = cam.viewMatrix;
    for (int row = 0; row < 4; ++row)
    {
        for (int col = 0; col < 4; ++col)
        {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k)
            {
                // Column-major: element (row, col) is at col * 4 + row. For (0, 3) this pairs
                // q[0], q[4], q[8], q[12] with m[12] to m[15].
                sum += q[k * 4 + row] * m[col * 4 + k];
            }
            EXPECT_NEAR(sum, row == col ? 1.0f : 0.0f, 1e-4f) << row << "," << col;
        }
    }
}
