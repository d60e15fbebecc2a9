// SPDX-License-Identifier: GPL-3.0-or-later
// A piece where the match and the animation place it, turned to its faces,
// tipping over its bottom edge while it rolls, under its pick name; and the
// selector on the selected piece.
#include "render/piece_draw.h"

#include "common/board_geometry.h"
#include "common/settings.h"
#include "gpu/extensions.h"
#include "gpu/shader_program.h"
#include "render/mirror_detail.h"
#include "render/placed_model.h"
#include "render/scene_cache.h"

#include <GL/gl.h>

namespace
{
// A quarter or half turn about a principal axis, as handed to glRotatef.
struct AxisTurn
{
    float degrees;
    int x, y, z;
};

constexpr AxisTurn NoTurn = {0.0f, 0, 0, 0};

// For a second rotation: the face toward -x that asks for it and the turn.
struct FaceTurn
{
    int face;
    AxisTurn turn;
};

// One row per top face: the rotation that brings it on top of the model's
// rest layout (5 on top, 4 toward -x, 1 toward +z), then the three second
// rotations by the face that is to look toward -x (none for the others).
struct OrientationRow
{
    AxisTurn first;
    FaceTurn second[3];
};

constexpr AxisTurn X(float d)
{
    return {d, 1, 0, 0};
}
constexpr AxisTurn Y(float d)
{
    return {d, 0, 1, 0};
}
constexpr AxisTurn Z(float d)
{
    return {d, 0, 0, 1};
}

constexpr OrientationRow RestRow = {NoTurn, {{1, Y(-90)}, {3, Y(180)}, {6, Y(90)}}};

// Index: top face 1..6 (5 is the rest row, also used for any other value).
constexpr OrientationRow OrientationTable[7] = {
    RestRow,
    {X(-90), {{2, Z(-90)}, {3, Z(180)}, {5, Z(90)}}},
    {X(180), {{1, Y(-90)}, {3, Y(180)}, {6, Y(90)}}},
    {Z(90), {{1, X(-90)}, {2, X(180)}, {6, X(90)}}},
    {Z(-90), {{1, X(90)}, {5, X(180)}, {6, X(-90)}}},
    RestRow,
    {X(90), {{2, Z(-90)}, {3, Z(180)}, {5, Z(90)}}},
};

// 3 x 3 integer rotation, row-major: r[row][column].
struct Rotation3
{
    int r[3][3];
};

constexpr Rotation3 Identity3 = {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};

// The exact matrix of a turn by a multiple of 90 degrees about a principal
// axis (what glRotatef builds, without its rounding).
Rotation3 TurnMatrix(const AxisTurn& turn)
{
    const int quarter = static_cast<int>(turn.degrees / 90.0f);
    const int steps = ((quarter % 4) + 4) % 4;
    const int cosines[4] = {1, 0, -1, 0};
    const int sines[4] = {0, 1, 0, -1};
    const int c = cosines[steps];
    const int s = sines[steps];
    if (turn.x != 0)
    {
        return {{{1, 0, 0}, {0, c, -s}, {0, s, c}}};
    }
    if (turn.y != 0)
    {
        return {{{c, 0, s}, {0, 1, 0}, {-s, 0, c}}};
    }
    if (turn.z != 0)
    {
        return {{{c, -s, 0}, {s, c, 0}, {0, 0, 1}}};
    }
    return Identity3;
}

Rotation3 Multiply(const Rotation3& a, const Rotation3& b)
{
    Rotation3 product = {};
    for (int row = 0; row < 3; ++row)
    {
        for (int col = 0; col < 3; ++col)
        {
            for (int k = 0; k < 3; ++k)
            {
                product.r[row][col] += a.r[row][k] * b.r[k][col];
            }
        }
    }
    return product;
}

// Issues the turn on the current matrix and composes it into `total`.
void Turn(const AxisTurn& turn, Rotation3* total)
{
    if (turn.x == 0 && turn.y == 0 && turn.z == 0)
    {
        return;
    }
    glRotatef(turn.degrees, static_cast<float>(turn.x), static_cast<float>(turn.y),
              static_cast<float>(turn.z));
    *total = Multiply(*total, TurnMatrix(turn));
}

bool InSelectionPass()
{
    GLint renderMode = GL_RENDER;
    glGetIntegerv(GL_RENDER_MODE, &renderMode);
    return renderMode == GL_SELECT;
}

Vec3 Row(const Rotation3& m, int row)
{
    return {static_cast<float>(m.r[row][0]), static_cast<float>(m.r[row][1]),
            static_cast<float>(m.r[row][2])};
}

// The selector, drawn with the piece's model-view so that it follows the
// piece's place, orientation and tilt, its texture shifted by the scroll. It
// is a glow: unlit (no light, no program), added to what lies behind it by its
// alpha, and writing no depth, so it brightens the die's outline and the board
// round its base and hides nothing; for the same reason it casts no shadow.
void DrawSelector(float scroll)
{
    const bool programLit = shaderProgram != nullptr && shaderProgram->inUse;
    if (programLit)
    {
        shaderProgram->StopUsing();
    }
    glPushAttrib(GL_ENABLE_BIT | GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glDisable(GL_LIGHTING);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    glDepthMask(GL_FALSE);
    if (settings.graphics.glExtensions)
    {
        glext::glActiveTextureARB(GL_TEXTURE0_ARB);
    }
    glMatrixMode(GL_TEXTURE);
    glPushMatrix();
    glTranslatef(scroll, scroll, 0.0f);
    glMatrixMode(GL_MODELVIEW);
    selectorModel.model.Draw();
    glMatrixMode(GL_TEXTURE);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopAttrib();
    if (programLit)
    {
        shaderProgram->Use();
    }
}

// Where a drawn piece stands this pass: sunk by its progress when taken, in
// its orientation, tipped by the roll under way.
void ApplyPlacement(const CPiecePose& pose)
{
    if (pose.taken)
    {
        glTranslatef(0.0f, -pose.sink * 2.0f * PieceHalfEdge, 0.0f);
    }
    const CDieAxes axes = ApplyOrientation(pose.faces, pose.centre);
    if (pose.rollDir != NoStep)
    {
        ApplyRollTransform(axes, pose.rollDir, pose.rollDegrees);
    }
}
} // namespace

CPiecePose PoseOf(const CShownMatch& shown, int side, int index)
{
    CPiecePose pose;
    if (!IsSide(side) || index < 0 || index >= PiecesPerSide)
    {
        pose.shows = false;
        return pose;
    }
    const CMatch& match = shown.Match();
    const CMatchAnimation& animation = shown.animation;
    const CPieceState& piece = match.Piece(side, index);
    const CPieceRoll& roll = animation.Roll();
    pose.taken = piece.captured;
    pose.shows = !piece.captured || animation.TakenPieceShows(side, index);
    // A rolling piece is drawn from the square it left, in the faces it left
    // with; the match has it on its new square already.
    if (roll.Of(side, index))
    {
        pose.centre = SquareCentre(roll.from);
        pose.faces = roll.before;
        pose.rollDir = roll.dir;
        pose.rollDegrees = roll.degrees;
    }
    else
    {
        pose.centre = SquareCentre(piece.square);
        pose.faces = piece.faces;
    }
    pose.sink = piece.captured ? animation.Sink(side, index) : 0.0f;
    pose.selected = side == match.SideToMove() && match.Move().selected == index;
    return pose;
}

bool PieceHidden(const CPiecePose& pose)
{
    return pose.taken && (!pose.shows || InSelectionPass());
}

// P is the midpoint of the bottom edge on the side the piece moves to: half
// an edge out, half an edge down from its centre.
void ApplyRollTransform(const CDieAxes& axes, StepDir dir, float degrees)
{
    const float h = PieceHalfEdge;
    Vec3 pivot;
    Vec3 axis;
    float angle = 0.0f;
    switch (dir)
    {
    case NextRow: // tips toward +x, about world z
        pivot = axes.x * h - axes.y * h;
        angle = -degrees;
        axis = axes.z;
        break;
    case PrevRow: // toward -x
        pivot = axes.x * -h - axes.y * h;
        angle = degrees;
        axis = axes.z;
        break;
    case NextColumn: // toward -z, about world x
        pivot = axes.z * -h - axes.y * h;
        angle = -degrees;
        axis = axes.x;
        break;
    case PrevColumn: // toward +z
        pivot = axes.z * h - axes.y * h;
        angle = degrees;
        axis = axes.x;
        break;
    default:
        return;
    }
    glTranslatef(pivot.x, pivot.y, pivot.z);
    glRotatef(angle, axis.x, axis.y, axis.z);
    glTranslatef(-pivot.x, -pivot.y, -pivot.z);
}

CDieAxes ApplyOrientation(const CDieOrientation& faces, Vec3 centre)
{
    glTranslatef(centre.x, centre.y, centre.z);
    const int top = faces.TopFace();
    const int west = faces.NegXFace();
    const OrientationRow& row = OrientationTable[(top >= 1 && top <= 6) ? top : 5];
    Rotation3 total = Identity3;
    Turn(row.first, &total);
    for (const FaceTurn& second : row.second)
    {
        if (second.face == west)
        {
            Turn(second.turn, &total);
        }
    }
    // The rows of the model-to-board rotation are the board axes seen from
    // the die.
    return {Row(total, 0), Row(total, 1), Row(total, 2)};
}

void PiecePlacement(const CPiecePose& pose, float (&matrix)[16])
{
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    ApplyPlacement(pose);
    glGetFloatv(GL_MODELVIEW_MATRIX, matrix);
    glPopMatrix();
}

void DrawPieceModel(const CPiecePose& pose, CModel& model, PickName name, bool withSelector,
                    float selectorScroll, bool mirrorDetail)
{
    glPushName(static_cast<GLuint>(name));
    glPushMatrix();
    ApplyPlacement(pose);
    if (mirrorDetail)
    {
        DrawMirrorDetail(model);
    }
    else
    {
        model.Draw();
    }
    if (withSelector && pose.selected)
    {
        DrawSelector(selectorScroll);
    }
    glPopMatrix();
    glPopName();
}

void DrawPiece(const CShownMatch& shown, int side, int index, bool withSelector)
{
    const CPiecePose pose = PoseOf(shown, side, index);
    if (PieceHidden(pose) || PieceOutsideRedraw(side, index))
    {
        return;
    }
    DrawPieceModel(pose, PieceModel(side, index), PickNameOf(side, index), withSelector,
                   shown.animation.SelectorScroll());
}

void DrawMirrorImage(const CShownMatch& shown, int side, int index)
{
    const CPiecePose pose = PoseOf(shown, side, index);
    if (PieceHidden(pose) || PieceOutsideRedraw(side, index))
    {
        return;
    }
    DrawPieceModel(pose, PieceModel(side, index), PickNameOf(side, index), true,
                   shown.animation.SelectorScroll(), true);
}

void DrawPieces(const CShownMatch& shown)
{
    for (int side = RedSide; side <= GreenSide; ++side)
    {
        for (int index = 0; index < PiecesPerSide; ++index)
        {
            DrawPiece(shown, side, index);
        }
    }
}

void DrawSelectorGlow(const CShownMatch& shown, int side, int index)
{
    const CPiecePose pose = PoseOf(shown, side, index);
    if (!pose.selected || PieceHidden(pose) || PieceOutsideRedraw(side, index))
    {
        return;
    }
    glPushMatrix();
    ApplyPlacement(pose);
    DrawSelector(shown.animation.SelectorScroll());
    glPopMatrix();
}
