// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/frame_timer.h"
#include "game/piece.h"
#include "game/player.h"
#include "render/piece_draw.h"
#include "render/placed_model.h"
#include "support/face_cube.h"
#include "support/gl_context.h"

#include <GL/gl.h>
#include <GL/glu.h>
#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <set>
#include <tuple>
#include <vector>

namespace
{
// Face normals of the die at rest (5 up, 4 toward -x, 1 toward +z).
Vec3 RestNormal(int face)
{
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

void CopyOrientation(const CPiece& from, CPiece* to)
{
    to->topRing = from.topRing;
    to->posZRing = from.posZRing;
    to->negXRing = from.negXRing;
    to->topIndex = from.topIndex;
    to->posZIndex = from.posZIndex;
    to->negXIndex = from.negXIndex;
    to->x = from.x;
    to->y = from.y;
    to->z = from.z;
    to->square = from.square;
}

// Every orientation a die can reach by rolling from red index 0's start,
// found breadth first: 24 of them.
std::vector<CPiece*> AllOrientations(std::deque<CPiece>* storage)
{
    std::vector<CPiece*> found;
    std::set<std::tuple<int, int, int>> seen;
    CPiece& first = storage->emplace_back();
    first.SetInitialOrientation(RedSide, 0);
    found.push_back(&first);
    seen.insert({first.TopFace(), first.PosZFace(), first.NegXFace()});
    for (size_t i = 0; i < found.size(); ++i)
    {
        for (StepDir dir = NextRow; dir <= PrevColumn; ++dir)
        {
            CPiece& next = storage->emplace_back();
            CopyOrientation(*found[i], &next);
            next.rollDir = dir;
            next.CommitRoll();
            next.rollDir = NoStep;
            next.x = next.y = next.z = 0.0f;
            if (seen.insert({next.TopFace(), next.PosZFace(), next.NegXFace()}).second)
            {
                found.push_back(&next);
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
    std::deque<CPiece> storage;
    const std::vector<CPiece*> orientations = AllOrientations(&storage);
    ASSERT_EQ(orientations.size(), 24u);
    for (CPiece* piece : orientations)
    {
        glLoadIdentity();
        piece->ApplyOrientation();
        const Matrix m = ModelView();
        SCOPED_TRACE(testing::Message() << "top " << piece->TopFace() << " +z " << piece->PosZFace()
                                        << " -x " << piece->NegXFace());
        ExpectVec(m.Rotate(RestNormal(piece->TopFace())), {0, 1, 0}, "top");
        ExpectVec(m.Rotate(RestNormal(piece->NegXFace())), {-1, 0, 0}, "-x");
        ExpectVec(m.Rotate(RestNormal(piece->PosZFace())), {0, 0, 1}, "+z");
        // The axis vectors are the board axes seen from the die.
        ExpectVec(m.Rotate(piece->axisX), {1, 0, 0}, "axisX");
        ExpectVec(m.Rotate(piece->axisY), {0, 1, 0}, "axisY");
        ExpectVec(m.Rotate(piece->axisZ), {0, 0, 1}, "axisZ");
    }
}

// A full tip over the edge lands the die exactly as the committed roll puts
// it: same place, same faces, for every orientation and direction.
TEST_F(PieceDraw, QuarterTipEndsWhereTheCommittedRollStands)
{
    std::deque<CPiece> storage;
    CPiece rolled;
    for (CPiece* piece : AllOrientations(&storage))
    {
        for (StepDir dir = NextRow; dir <= PrevColumn; ++dir)
        {
            SCOPED_TRACE(testing::Message() << "top " << piece->TopFace() << " dir " << dir);
            piece->rollDir = dir;
            glLoadIdentity();
            piece->ApplyOrientation();
            rollAngle = RollDegrees;
            ApplyRollTransform(*piece);
            const Matrix tipped = ModelView();

            CopyOrientation(*piece, &rolled);
            rolled.rollDir = dir;
            rolled.CommitRoll();
            glLoadIdentity();
            rolled.ApplyOrientation();
            const Matrix committed = ModelView();
            for (int i = 0; i < 16; ++i)
            {
                EXPECT_NEAR(tipped.m[i], committed.m[i], 1e-4f) << i;
            }
            piece->rollDir = NoStep;
        }
    }
    rollAngle = 0.0f;
}

// A die drawn from straight above shows the face TopFace names.
TEST_F(PieceDraw, DieSeenFromAboveShowsItsTopFace)
{
    CPiece piece;
    BuildFaceCube(&piece.model);
    piece.SetInitialOrientation(RedSide, 3);
    const StepDir path[] = {NextRow, NextColumn, NextColumn, PrevRow, PrevColumn, NextRow};
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(-5, 5, -5, 5, 1, 50);
    glMatrixMode(GL_MODELVIEW);
    glDisable(GL_LIGHTING);
    glEnable(GL_DEPTH_TEST);
    for (const StepDir dir : path)
    {
        piece.rollDir = dir;
        piece.CommitRoll();
        piece.rollDir = NoStep;
        piece.x = piece.z = 0.0f;
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glLoadIdentity();
        gluLookAt(0, 20, 0, 0, 0, 0, 1, 0, 0);
        piece.Draw();
        EXPECT_EQ(FaceOfColour(ReadPixel(400, 300)), piece.TopFace());
    }
}

struct RollTiming
{
    float frameSeconds;
    int drawsToCommit;
};

class RollAnimation : public PieceDraw, public testing::WithParamInterface<RollTiming>
{
};

// The roll takes 0.6 s of drawing whatever the frame time, commits once,
// and the tilt drawn before the commit stays at most 89 degrees.
TEST_P(RollAnimation, CommitsAfterSixTenthsOfASecondOfDrawing)
{
    const RollTiming timing = GetParam();
    CPiece piece;
    piece.SetInitialOrientation(RedSide, 0);
    piece.x = -19.25f;
    piece.rollDir = NextRow;
    frameTimer.frameSeconds = timing.frameSeconds;
    rollAngle = 0.0f;
    int draws = 0;
    while (piece.rollDir != NoStep && draws < 1000)
    {
        piece.Draw();
        ++draws;
        if (piece.rollDir != NoStep)
        {
            EXPECT_LE(rollAngle, RollCommitDegrees);
        }
    }
    EXPECT_EQ(draws, timing.drawsToCommit);
    EXPECT_EQ(rollAngle, 0.0f);
    EXPECT_EQ(piece.square, 9);
    EXPECT_FLOAT_EQ(piece.x, -13.75f);
    EXPECT_EQ(piece.TopFace(), 3);
    piece.Draw(); // at rest: nothing more happens
    EXPECT_EQ(piece.square, 9);
}

INSTANTIATE_TEST_SUITE_P(FrameTimes, RollAnimation,
                         testing::Values(RollTiming{0.1f, 6}, RollTiming{0.01f, 60},
                                         RollTiming{1.0f / 60.0f, 36}, RollTiming{0.7f, 1}),
                         [](const testing::TestParamInfo<RollTiming>& info)
                         { return std::to_string(info.param.drawsToCommit) + "_draws"; });

TEST_F(PieceDraw, SelectorScrollsOnlyOnDrawnSelectedPiecesAndWraps)
{
    CPiece piece;
    frameTimer.frameSeconds = 50.0f; // 5 units a draw
    piece.Draw();
    EXPECT_EQ(selectorScroll, 0.0f);
    piece.selected = true;
    piece.captured = true;
    piece.Draw();
    EXPECT_EQ(selectorScroll, 0.0f);
    piece.captured = false;
    piece.Draw();
    piece.Draw();
    EXPECT_EQ(selectorScroll, 10.0f); // exactly 10 stays
    piece.Draw();                     // passes 10: wraps
    EXPECT_EQ(selectorScroll, 0.0f);
    // The texture matrix is left as it was.
    float texture[16];
    glGetFloatv(GL_TEXTURE_MATRIX, texture);
    EXPECT_EQ(texture[12], 0.0f);
}
