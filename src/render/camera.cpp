// SPDX-License-Identifier: GPL-3.0-or-later
#include "render/camera.h"

#include "common/frame_timer.h"

#include <GL/gl.h>
#include <GL/glu.h>
#include <cmath>

// Moves the eye and target and turns them into the view matrix. Movement and rotation change only
// those points; the matrix follows at the next Apply, and the inverse is worked out from the
// matrix that Apply last read back.
CCamera* camera = nullptr;

CCamera::CCamera(Vec3 eyePoint, Vec3 targetPoint, Vec3 upVector)
    : eye(eyePoint), target(targetPoint), up(upVector)
{
}

void CCamera::Set(Vec3 eyePoint, Vec3 targetPoint, Vec3 upVector)
{
    eye = eyePoint;
    target = targetPoint;
    up = upVector;
}

void CCamera::Apply()
{
    gluLookAt(eye.x, eye.y, eye.z, target.x, target.y, target.z, up.x, up.y, up.z);
    glGetFloatv(GL_MODELVIEW_MATRIX, viewMatrix);
}

void CCamera::Shift(Vec3 d)
{
    eye = eye + d;
    target = target + d;
}

// The direction is normalised, so the target's distance does not affect the speed: at 20 units a
// second, a frame of 0.05 seconds moves 1 unit.
void CCamera::MoveForward(float sign)
{
    Shift(Normalise(target - eye) * (forwardSpeed * frameTimer.frameSeconds * sign));
}

void CCamera::Strafe(float sign)
{
    Shift(Normalise(Cross(target - eye, up)) * (strafeSpeed * frameTimer.frameSeconds * sign));
}

void CCamera::MoveVertical(float sign)
{
    Shift(Normalise(up) * (verticalSpeed * frameTimer.frameSeconds * sign));
}

// Axis-angle rotation about a unit axis, keeping the target's distance. With up (0, 1, 0), a
// quarter turn takes the view (0, 0, -1) to (-1, 0, 0), so positive angles turn left.
void CCamera::Rotate(float angle, bool aroundRight)
{
    const Vec3 v = target - eye;
    const Vec3 a = aroundRight ? Normalise(Cross(v, up)) : Normalise(up);
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    const float t = 1.0f - c;
    const Vec3 turned = {
        (t * a.x * a.x + c) * v.x + (t * a.x * a.y - s * a.z) * v.y +
            (t * a.x * a.z + s * a.y) * v.z,
        (t * a.x * a.y + s * a.z) * v.x + (t * a.y * a.y + c) * v.y +
            (t * a.y * a.z - s * a.x) * v.z,
        (t * a.x * a.z - s * a.y) * v.x + (t * a.y * a.z + s * a.x) * v.y +
            (t * a.z * a.z + c) * v.z,
    };
    target = eye + turned;
}

// Transposes the rotation and turns the negated translation back through it. Without rotation, a
// translation of (0, 0, -10) gives (0, 0, 10), the eye's position. The result is the camera's own
// array, overwritten by the next call.
const float* CCamera::InverseViewMatrix()
{
    const float* m = viewMatrix;
    float* q = inverseViewMatrix;
    q[0] = m[0];
    q[1] = m[4];
    q[2] = m[8];
    q[3] = 0.0f;
    q[4] = m[1];
    q[5] = m[5];
    q[6] = m[9];
    q[7] = 0.0f;
    q[8] = m[2];
    q[9] = m[6];
    q[10] = m[10];
    q[11] = 0.0f;
    q[12] = -(m[0] * m[12] + m[1] * m[13] + m[2] * m[14]);
    q[13] = -(m[4] * m[12] + m[5] * m[13] + m[6] * m[14]);
    q[14] = -(m[8] * m[12] + m[9] * m[13] + m[10] * m[14]);
    q[15] = 1.0f;
    return q;
}
