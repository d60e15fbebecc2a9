// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/scene_fixture.h"

#include "common/frame_timer.h"
#include "common/settings.h"
#include "game/game.h"
#include "game/player.h"
#include "render/camera.h"
#include "render/frame.h"
#include "support/face_cube.h"

#include <GL/glu.h>

#include <cmath>

void SceneTest::SetUp()
{
    GLTest::SetUp();
    BuildFaceCube(&cube);
    restAngle = turnAngle = 0.0;
    turnSign = 1.0;
    game.boardTurning = false;
    game.currentPlayer = RedSide;
    for (int side = RedSide; side <= GreenSide; ++side)
    {
        players[side].ResetMoveState();
        players[side].PlacePieces(side);
        for (CPiece& piece : players[side].pieces)
        {
            piece.captured = false;
            piece.model.ShareFrom(cube);
        }
    }
    for (int i = 0; i < PiecesPerSide; ++i)
    {
        game.board[i] = RedPickBase + i;
        game.board[63 + i] = GreenPickBase + i;
    }
    camera = new CCamera({0, 0, 20}, {0, 0, 0}, {0, 1, 0});
    game.SetCameraForSide(RedSide);
    game.mode = Playing;
    frameTimer.frameSeconds = 0.0f;
}

void SceneTest::TearDown()
{
    delete camera;
    camera = nullptr;
    GLTest::TearDown();
}

void Project(float x, float y, float z, int* windowX, int* windowY)
{
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    gluPerspective(45.0, 800.0 / 600.0, 0.1, 300.0);
    GLdouble projection[16];
    glGetDoublev(GL_PROJECTION_MATRIX, projection);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    camera->Apply();
    glRotated(restAngle, 0, 1, 0);
    GLdouble modelView[16];
    glGetDoublev(GL_MODELVIEW_MATRIX, modelView);
    glPopMatrix();
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    GLdouble wx = 0;
    GLdouble wy = 0;
    GLdouble wz = 0;
    gluProject(x, y, z, modelView, projection, viewport, &wx, &wy, &wz);
    *windowX = static_cast<int>(std::lround(wx));
    *windowY = viewport[3] - static_cast<int>(std::lround(wy));
}
