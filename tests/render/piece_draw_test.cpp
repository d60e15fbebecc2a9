// SPDX-License-Identifier: GPL-3.0-or-later
// A piece drawn in a pose: its faces turned as named, its tip over the
// bottom edge ending where the rolled die stands, the face on top seen from
// above, and the selector's drift leaving the texture matrix as it was.
#include "assets/model_cache.h"
#include "common/board_geometry.h"
#include "render/piece_draw.h"
#include "render/placed_model.h"
#include "support/face_cube.h"
#include "support/gl_context.h"

#include <GL/gl.h>
#include <GL/glu.h>
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <tuple>
#include <vector>

namespace
{
// Face normals of the die at rest (5 up, 4 toward -x, 1 toward +z).
Vec3 RestNormal(int face)
{
    // Opposite faces add up to seven: 5 and 2, 4 and 3, 1 and 6. Face 6 takes the default branch.
    switch (face)
    {
    case 5:
        return {0, 1, 0};
    case 2:
        return {0, -1, 0};
    case 4:
        return {-1, 0, 0};
    case 3:
        return {1, 0, 0};
    case 1:
        return {0, 0, 1};
    default:
        return {0, 0, -1};
    }
}

// Holds a matrix in GL's column-major order. Rotate uses only the upper 3x3 part and ignores the
// translation in m[12] to m[14], so a face normal stays a pure direction wherever the die stands.
struct Matrix
{
    float m[16];
    Vec3 Rotate(Vec3 v) const
    {
        return {m[0] * v.x + m[4] * v.y + m[8] * v.z, m[1] * v.x + m[5] * v.y + m[9] * v.z,
                m[2] * v.x + m[6] * v.y + m[10] * v.z};
    }
};

Matrix ModelView()
{
    Matrix matrix;
    glGetFloatv(GL_MODELVIEW_MATRIX, matrix.m);
    return matrix;
}

void ExpectVec(Vec3 a, Vec3 b, const char* what)
{
    EXPECT_NEAR(a.x, b.x, 1e-4f) << what;
    EXPECT_NEAR(a.y, b.y, 1e-4f) << what;
    EXPECT_NEAR(a.z, b.z, 1e-4f) << what;
}

// Every orientation a die can reach by rolling from red index 0's start,
// found breadth first: 24 of them.
std::vector<CDieOrientation> AllOrientations()
{
    std::vector<CDieOrientation> found = {StartingOrientation(RedSide, 0)};
    std::set<std::tuple<int, int, int>> seen = {
        {found[0].TopFace(), found[0].PosZFace(), found[0].NegXFace()}};
    for (size_t i = 0; i < found.size(); ++i)
    {
        for (StepDir dir = NextRow; dir <= PrevColumn; ++dir)
        {
            const CDieOrientation next = found[i].Rolled(dir);
            if (seen.insert({next.TopFace(), next.PosZFace(), next.NegXFace()}).second)
            {
                found.push_back(next);
            }
        }
    }
    return found;
}

class PieceDraw : public GLTest
{
  protected:
    void SetUp() override
    {
        GLTest::SetUp();
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
    }
};
} // namespace

TEST_F(PieceDraw, OrientationTurnsTheNamedFacesUpWestAndSouth)
{
    const std::vector<CDieOrientation> orientations = AllOrientations();
    ASSERT_EQ(orientations.size(), 24u);
    for (const CDieOrientation& faces : orientations)
    {
        glLoadIdentity();
        const CDieAxes axes = ApplyOrientation(faces, {});
        const Matrix m = ModelView();
        SCOPED_TRACE(testing::Message() << "top " << faces.TopFace() << " +z " << faces.PosZFace()
                                        << " -x " << faces.NegXFace());
        ExpectVec(m.Rotate(RestNormal(faces.TopFace())), {0, 1, 0}, "top");
        ExpectVec(m.Rotate(RestNormal(faces.NegXFace())), {-1, 0, 0}, "-x");
        ExpectVec(m.Rotate(RestNormal(faces.PosZFace())), {0, 0, 1}, "+z");
        // The axis vectors are the board axes seen from the die.
        ExpectVec(m.Rotate(axes.x), {1, 0, 0}, "axisX");
        ExpectVec(m.Rotate(axes.y), {0, 1, 0}, "axisY");
        ExpectVec(m.Rotate(axes.z), {0, 0, 1}, "axisZ");
    }
}

// A full tip over the edge lands the die exactly as the rolled die stands
// on the next square: same place, same faces, for every orientation and
// direction.
TEST_F(PieceDraw, QuarterTipEndsWhereTheRolledDieStands)
{
    constexpr SquareIndex From = 31; // row 3, column 4: every step stays on the board
    for (const CDieOrientation& faces : AllOrientations())
    {
        for (StepDir dir = NextRow; dir <= PrevColumn; ++dir)
        {
            SCOPED_TRACE(testing::Message() << "top " << faces.TopFace() << " dir " << dir);
            glLoadIdentity();
            const CDieAxes axes = ApplyOrientation(faces, SquareCentre(From));
            ApplyRollTransform(axes, dir, RollDegrees);
            const Matrix tipped = ModelView();

            glLoadIdentity();
            ApplyOrientation(faces.Rolled(dir), SquareCentre(StepTarget(From, dir)));
            const Matrix rolled = ModelView();
            for (int i = 0; i < 16; ++i)
            {
                EXPECT_NEAR(tipped.m[i], rolled.m[i], 1e-4f) << i;
            }
        }
    }
}

// A die drawn from straight above shows the face on top of its pose.
TEST_F(PieceDraw, DieSeenFromAboveShowsItsTopFace)
{
    CModel model;
    BuildFaceCube(&model);
    CPiecePose pose;
    pose.faces = StartingOrientation(RedSide, 3);
    const StepDir path[] = {NextRow, NextColumn, NextColumn, PrevRow, PrevColumn, NextRow};
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(-5, 5, -5, 5, 1, 50);
    glMatrixMode(GL_MODELVIEW);
    glDisable(GL_LIGHTING);
    glEnable(GL_DEPTH_TEST);
    for (const StepDir dir : path)
    {
        pose.faces = pose.faces.Rolled(dir);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glLoadIdentity();
        gluLookAt(0, 20, 0, 0, 0, 0, 1, 0, 0);
        DrawPieceModel(pose, model, RedPickBase + 3, true, 0.0f);
        EXPECT_EQ(FaceOfColour(ReadPixel(400, 300)), pose.faces.TopFace());
    }
}

// The selector drawn on a selected piece shifts its texture by the drift
// it is given and leaves the texture matrix as it was.
TEST_F(PieceDraw, TheSelectorLeavesTheTextureMatrixAsItWas)
{
    CModel model;
    BuildFaceCube(&model);
    selectorModel.model.ShareFrom(model);
    CPiecePose pose;
    pose.selected = true;
    DrawPieceModel(pose, model, RedPickBase, true, 5.0f);
    float texture[16];
    glGetFloatv(GL_TEXTURE_MATRIX, texture);
    EXPECT_EQ(texture[12], 0.0f);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    ForgetModel(selectorModel.model);
}
