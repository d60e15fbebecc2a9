// SPDX-License-Identifier: GPL-3.0-or-later
// CCamera: the one free camera, an eye, a target and an up vector turned
// into the view matrix once per frame. Movements shift eye and target by the
// same vector, so they never change the view direction; `up` never changes.
#pragma once

#include "common/vector.h"

class CCamera
{
  public:
    Vec3 eye;
    Vec3 target;
    Vec3 up;
    float forwardSpeed = 20.0f;
    float strafeSpeed = 20.0f;
    float verticalSpeed = 20.0f;
    float viewMatrix[16] = {};        // column-major, read back by Apply
    float inverseViewMatrix[16] = {}; // column-major, filled by InverseViewMatrix

    CCamera(Vec3 eyePoint, Vec3 targetPoint, Vec3 upVector);

    // Replaces the nine values; speeds and matrices stay.
    void Set(Vec3 eyePoint, Vec3 targetPoint, Vec3 upVector);

    // gluLookAt onto the current matrix (the caller has loaded the identity),
    // then reads the model-view matrix back into viewMatrix.
    void Apply();

    // sign +1 or -1; each moves by speed x frameSeconds.
    void MoveForward(float sign);
    void Strafe(float sign); // +1 moves to the right
    void MoveVertical(float sign);

    // Turns the view vector by `angle` radians about `up` (aroundRight false)
    // or about the right vector (true).
    void Rotate(float angle, bool aroundRight);

    // The inverse of viewMatrix, taken as a rotation and a translation.
    const float* InverseViewMatrix();

  private:
    void Shift(Vec3 d);
};

// Created at start-up step 4, destroyed at shutdown (ReleaseProgramObjects).
extern CCamera* camera;
