// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/scene_fixture.h"

#include "common/board_geometry.h"
#include "common/frame_timer.h"
#include "common/match_state.h"
#include "render/camera.h"
#include "render/frame.h"
#include "render/match_animation.h"
#include "render/placed_model.h"
#include "render/scene.h"
#include "render/view_placement.h"
#include "support/face_cube.h"

#include <GL/glu.h>

#include <cmath>

// Sets up a match scene on shared global state (screen, session, animation, camera, frame timer)
// and lets tests step, draw and locate points in it. ShowMatch swaps the match, PlayFrame and
// PlayPicture advance the animation before drawing, and Project turns board points into window
// pixels. The helpers rely on the camera that SetUp makes and TearDown deletes.
void SceneTest::SetUp()
{
    GLTest::SetUp();
    BuildFaceCube(&cube);
    for (int side = RedSide; side <= GreenSide; ++side)
    {
        // Both sides' dice and keys share the one cube, so it must be built before this loop.
        dieModels[side].ShareFrom(cube);
        keyModels[side].ShareFrom(cube);
    }
    screen.mode = Playing;
    matchSession.Begin(CMatch::Starting(RedSide), Person, Person, true, true);
    matchAnimation.Reset();
    matchAnimation.Update(0.0f, matchSession);
    camera = new CCamera({0, 0, 20}, {0, 0, 0}, {0, 1, 0});
    PlaceViewForSide(RedSide);
    // With a zero step, PlayFrame and PlayPicture advance no time until a test sets frameSeconds.
    frameTimer.frameSeconds = 0.0f;
}

void SceneTest::TearDown()
{
    ReleasePieceModels(); // they show the cube, which goes with the fixture
    delete camera;
    // The pointer outlives the fixture, so it must not keep the deleted address.
    camera = nullptr;
    GLTest::TearDown();
}

void ShowMatch(const CMatch& match)
{
    matchSession.Replace(match);
    matchAnimation.Update(0.0f, matchSession);
}

void PlayFrame()
{
    matchAnimation.Update(frameTimer.frameSeconds, matchSession);
    RenderFrame();
}

Picture PlayPicture(const std::string& path)
{
    matchAnimation.Update(frameTimer.frameSeconds, matchSession);
    return RenderPicture(path);
}

void Project(float x, float y, float z, int* windowX, int* windowY)
{
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    // Built on a pushed matrix and popped once read, so the caller's projection stays as it was.
    gluPerspective(45.0, 800.0 / 600.0, 0.1, 300.0);
    GLdouble projection[16];
    glGetDoublev(GL_PROJECTION_MATRIX, projection);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    camera->Apply();
    // The board's resting turn is applied after the camera, so x, y and z are given in the board's
    // own unturned axes.
    glRotated(matchAnimation.Board().restAngle, 0, 1, 0);
    GLdouble modelView[16];
    glGetDoublev(GL_MODELVIEW_MATRIX, modelView);
    glPopMatrix();
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    GLdouble wx = 0;
    GLdouble wy = 0;
    GLdouble wz = 0;
    // gluProject counts y from the bottom, so it is flipped below: in a viewport 600 high, 150
    // becomes 450.
    gluProject(x, y, z, modelView, projection, viewport, &wx, &wy, &wz);
    *windowX = static_cast<int>(std::lround(wx));
    *windowY = viewport[3] - static_cast<int>(std::lround(wy));
}

void ProjectSquare(int s, float height, int* windowX, int* windowY)
{
    const Vec3 centre = SquareCentre(s);
    Project(centre.x, centre.y + height, centre.z, windowX, windowY);
}
