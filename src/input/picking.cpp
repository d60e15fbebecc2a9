// SPDX-License-Identifier: GPL-3.0-or-later
#include "input/picking.h"

#include "common/gl_window.h"
#include "common/settings.h"
#include "game/game.h"
#include "game/player.h"
#include "render/frame.h"

#include <GL/glu.h>

GLuint selectionBuffer[SelectionBufferSize] = {};

namespace
{
constexpr GLdouble PickRegionPixels = 1.0;
constexpr GLdouble PickFieldOfView = 45.0;
constexpr GLdouble PickNearPlane = 0.1;
constexpr GLdouble PickFarPlane = 300.0;
constexpr int HitRecordSize = 4; // names (always 1), min depth, max depth, name

bool PickingAllowed()
{
    if (game.mode != Playing || game.boardTurning)
    {
        return false;
    }
    const int side = game.currentPlayer;
    if (side != RedSide && side != GreenSide)
    {
        return false;
    }
    return PersonPlaysSide(side) && !players[side].moving;
}

// Draws the selection frame through the pick matrix; returns the number of
// hit records, negative when they overflowed the buffer.
GLint DrawSelectionFrame(int x, int y)
{
    glSelectBuffer(SelectionBufferSize, selectionBuffer);
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);

    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    gluPickMatrix(x, viewport[3] - y, PickRegionPixels, PickRegionPixels, viewport);
    gluPerspective(PickFieldOfView,
                   static_cast<GLdouble>(mainWindow->width) /
                       static_cast<GLdouble>(mainWindow->height),
                   PickNearPlane, PickFarPlane);
    glMatrixMode(GL_MODELVIEW);

    glRenderMode(GL_SELECT);
    RenderFrame();
    const GLint hits = glRenderMode(GL_RENDER);

    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    return hits;
}
} // namespace

GLuint NearestHit(const GLuint* buffer, GLint hits)
{
    if (hits <= 0)
    {
        return 0;
    }
    GLuint bestDepth = buffer[1];
    GLuint bestName = buffer[3];
    for (GLint i = 1; i < hits && (i + 1) * HitRecordSize <= SelectionBufferSize; ++i)
    {
        const GLuint* record = buffer + i * HitRecordSize;
        if (record[1] < bestDepth)
        {
            bestDepth = record[1];
            bestName = record[3];
        }
    }
    return bestName;
}

void PickPiece(int x, int y)
{
    if (!PickingAllowed() || mainWindow == nullptr)
    {
        return;
    }
    const GLint hits = DrawSelectionFrame(x, y);
    if (hits <= 0)
    {
        return;
    }
    players[game.currentPlayer].Select(static_cast<PickName>(NearestHit(selectionBuffer, hits)));
}
