// SPDX-License-Identifier: GPL-3.0-or-later
#include "input/picking.h"

#include "common/gl_window.h"
#include "common/match_state.h"
#include "common/settings.h"
#include "common/view_angle.h"
#include "render/frame.h"
#include "render/move_marks.h"
#include "ui/feedback.h"

#include <GL/glu.h>

// OpenGL writes the hit records here during a selection pass, so the contents are meaningful only
// up to the hit count that pass returned.
GLuint selectionBuffer[SelectionBufferSize] = {};

namespace
{
constexpr GLdouble PickRegionPixels = 1.0;
constexpr GLdouble PickNearPlane = 0.1;
constexpr GLdouble PickFarPlane = 300.0;
// Holds only while every hit carries exactly one name. A nested name while drawing would lengthen
// its record and shift all those after it.
constexpr int HitRecordSize = 4; // names (always 1), min depth, max depth, name

bool PickingAllowed(const CMatchSession& session, const CMatchAnimation& animation)
{
    if (screen.mode != Playing || animation.BoardTurning())
    {
        return false;
    }
    const CMatch& match = session.Match();
    // Until its first step the side to move may still change its selection, so picking ends once
    // the move is under way.
    return session.PersonPlays(match.SideToMove()) && !match.Move().moving;
}

// Draws the selection frame through the pick matrix; returns the number of
// hit records, negative when they overflowed the buffer.
GLint DrawSelectionFrame(int x, int y, const CMatchSession& session,
                         const CMatchAnimation& animation)
{
    // OpenGL requires the buffer to be set before selection mode is entered.
    glSelectBuffer(SelectionBufferSize, selectionBuffer);
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);

    glMatrixMode(GL_PROJECTION);
    // The pick projection replaces the current one only for this pass; the matching pop below
    // restores it.
    glPushMatrix();
    glLoadIdentity();
    // Window y runs down from the top while OpenGL's runs up from the bottom: in a viewport 600
    // high, a click at y 100 becomes 500. The pick matrix must come before the perspective, so
    // that it narrows the finished view to the clicked pixel.
    gluPickMatrix(x, viewport[3] - y, PickRegionPixels, PickRegionPixels, viewport);
    gluPerspective(ViewFieldOfViewDegrees(mainWindow->width, mainWindow->height),
                   static_cast<GLdouble>(mainWindow->width) /
                       static_cast<GLdouble>(mainWindow->height),
                   PickNearPlane, PickFarPlane);
    glMatrixMode(GL_MODELVIEW);

    // In selection mode the frame yields hit records and leaves the picture untouched. Only the
    // switch back to GL_RENDER returns their number, or a negative value when the buffer was too
    // small.
    glRenderMode(GL_SELECT);
    RenderFrame(session, animation);
    const GLint hits = glRenderMode(GL_RENDER);

    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    return hits;
}
} // namespace

GLuint NearestHit(const GLuint* buffer, GLint hits)
{
    // Covers both an empty pass and an overflow, whose negative count says nothing about how many
    // records are usable.
    if (hits <= 0)
    {
        return 0;
    }
    GLuint bestDepth = buffer[1];
    GLuint bestName = buffer[3];
    // The second condition keeps reads inside the buffer whatever the count: i = 14 ends at entry
    // 60 and is read, i = 15 would need 64 and stops the loop.
    for (GLint i = 1; i < hits && (i + 1) * HitRecordSize <= SelectionBufferSize; ++i)
    {
        const GLuint* record = buffer + i * HitRecordSize;
        // Strictly less, so that on equal depth the earlier record stays.
        if (record[1] < bestDepth)
        {
            bestDepth = record[1];
            bestName = record[3];
        }
    }
    return bestName;
}

namespace
{
// The name of the nearest piece under (x, y) when picking is allowed, else 0.
PickName PickedName(int x, int y, const CMatchSession& session, const CMatchAnimation& animation)
{
    // The window test must precede the drawing, which reads the window's width and height.
    if (!PickingAllowed(session, animation) || mainWindow == nullptr)
    {
        return 0;
    }
    const GLint hits = DrawSelectionFrame(x, y, session, animation);
    return hits <= 0 ? 0 : static_cast<PickName>(NearestHit(selectionBuffer, hits));
}

bool IsPiece(PickName name)
{
    // Each side's names fill one run of PiecesPerSide values from its base. A name outside both
    // runs belongs to no piece and must not reach SideOfName or IndexOfName.
    return (name >= RedPickBase && name < RedPickBase + PiecesPerSide) ||
           (name >= GreenPickBase && name < GreenPickBase + PiecesPerSide);
}
} // namespace

int PickedPiece(int x, int y, const CMatchSession& session, const CMatchAnimation& animation)
{
    const PickName name = PickedName(x, y, session, animation);
    // The nearest hit is settled before its side is looked at, so an opposing piece in front hides
    // one's own piece behind it and gives -1.
    return IsPiece(name) && SideOfName(name) == session.Match().SideToMove() ? IndexOfName(name)
                                                                             : -1;
}

// A click on a piece of the side not to move says whose it is.
void PickPiece(int x, int y)
{
    const CMatchSession& session = matchSession;
    const PickName name = PickedName(x, y, session, matchAnimation);
    const int side = session.Match().SideToMove();
    // Uses the raw name instead of PickedPiece, which returns -1 both for empty board and for the
    // other side's piece and so could not explain the click.
    if (IsPiece(name) && SideOfName(name) != side)
    {
        feedback.Tell(OtherSidesPieceText(settings.GetPlayerName(SideOfName(name))));
        return;
    }
    const int index = IsPiece(name) ? IndexOfName(name) : -1;
    if (index < 0)
    {
        return;
    }
    CCommand select;
    select.kind = CommandKind::Select;
    select.origin = CommandOrigin::Person;
    select.side = session.Match().SideToMove();
    select.index = index;
    matchSession.Submit(select);
}

void HoverPiece(int x, int y)
{
    // Each call draws a whole selection frame, so it is meant to run once a pass and not for each
    // pointer movement.
    const int index = PickedPiece(x, y, matchSession, matchAnimation);
    // Side and index are set together, both -1 when nothing is under the pointer, so a hover from
    // an earlier look never lingers.
    hoveredPiece.side = index >= 0 ? matchSession.Match().SideToMove() : -1;
    hoveredPiece.index = index;
}
