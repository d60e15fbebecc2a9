// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/piece.h"

#include <gtest/gtest.h>

#include <set>
#include <tuple>
#include <vector>

namespace
{
struct Faces
{
    int32_t top, posZ, negX;
    bool operator==(const Faces&) const = default;
    bool operator<(const Faces& o) const
    {
        return std::tie(top, posZ, negX) < std::tie(o.top, o.posZ, o.negX);
    }
};

Faces FacesOf(const CPiece& piece)
{
    return {piece.TopFace(), piece.PosZFace(), piece.NegXFace()};
}

// What a roll changes in a piece; pieces themselves hold a model and are
// not copied.
struct Orientation
{
    const int32_t* topRing;
    const int32_t* posZRing;
    const int32_t* negXRing;
    int32_t topIndex, posZIndex, negXIndex;
    SquareIndex square;
    float x, z;
};

Orientation OrientationOf(const CPiece& p)
{
    return {p.topRing,   p.posZRing, p.negXRing, p.topIndex, p.posZIndex,
            p.negXIndex, p.square,   p.x,        p.z};
}

void SetOrientation(CPiece& p, const Orientation& o)
{
    p.topRing = o.topRing;
    p.posZRing = o.posZRing;
    p.negXRing = o.negXRing;
    p.topIndex = o.topIndex;
    p.posZIndex = o.posZIndex;
    p.negXIndex = o.negXIndex;
    p.square = o.square;
    p.x = o.x;
    p.z = o.z;
}

Orientation StartingOrientation(int side, int index)
{
    CPiece piece;
    piece.SetInitialOrientation(side, index);
    return OrientationOf(piece);
}

Faces FacesOf(const Orientation& o)
{
    CPiece piece;
    SetOrientation(piece, o);
    return FacesOf(piece);
}

void Roll(CPiece& piece, StepDir d)
{
    piece.rollDir = d;
    piece.CommitRoll();
    piece.rollDir = NoStep;
}

Orientation Rolled(const Orientation& o, StepDir d)
{
    CPiece piece;
    SetOrientation(piece, o);
    Roll(piece, d);
    return OrientationOf(piece);
}

bool Contains(const int32_t* ring, int32_t face)
{
    for (int i = 0; i < FaceRingSize; ++i)
    {
        if (ring[i] == face)
        {
            return true;
        }
    }
    return false;
}

// The orientation invariants, and that every index names its face.
void ExpectValidOrientation(const CPiece& p)
{
    EXPECT_NE(p.topRing, p.posZRing);
    EXPECT_NE(p.topRing, p.negXRing);
    EXPECT_NE(p.posZRing, p.negXRing);
    for (const int32_t* ring : {p.topRing, p.posZRing, p.negXRing})
    {
        EXPECT_TRUE(ring == FaceRingA || ring == FaceRingB || ring == FaceRingC);
    }
    for (int32_t index : {p.topIndex, p.posZIndex, p.negXIndex})
    {
        ASSERT_GE(index, 0);
        ASSERT_LT(index, FaceRingSize);
    }
    const Faces f = FacesOf(p);
    EXPECT_NE(f.top, f.posZ);
    EXPECT_NE(f.top, f.negX);
    EXPECT_NE(f.posZ, f.negX);
    EXPECT_NE(f.top, OppositeFace(f.posZ));
    EXPECT_NE(f.top, OppositeFace(f.negX));
    EXPECT_NE(f.posZ, OppositeFace(f.negX));
    // Each ring holds the faces of the two directions it spans.
    EXPECT_TRUE(Contains(p.topRing, f.negX));  // around z: top and -x
    EXPECT_TRUE(Contains(p.posZRing, f.top));  // around x: top and +z
    EXPECT_TRUE(Contains(p.negXRing, f.posZ)); // around y: +z and -x
}

const StepDir AllDirs[] = {NextRow, PrevRow, NextColumn, PrevColumn};

// Every orientation a die can take, found by rolling from red index 0.
std::vector<Orientation> ReachableOrientations()
{
    std::vector<Orientation> found{StartingOrientation(RedSide, 0)};
    std::set<Faces> seen{FacesOf(found[0])};
    for (size_t next = 0; next < found.size(); ++next)
    {
        for (StepDir d : AllDirs)
        {
            const Orientation rolled = Rolled(found[next], d);
            if (seen.insert(FacesOf(rolled)).second)
            {
                found.push_back(rolled);
            }
        }
    }
    return found;
}
} // namespace

TEST(DieOrientation, RingsHoldOppositeFacesTwoApart)
{
    for (const int32_t* ring : {FaceRingA, FaceRingB, FaceRingC})
    {
        for (int i = 0; i < FaceRingSize; ++i)
        {
            EXPECT_EQ(ring[(i + 2) % FaceRingSize], OppositeFace(ring[i]));
        }
    }
}

TEST(DieOrientation, StartingFacesOfBothSides)
{
    // Top faces from index 0 to 8; +z faces of red and green.
    const int32_t tops[PiecesPerSide] = {5, 1, 2, 6, 5, 6, 2, 1, 5};
    const int32_t redPosZ[PiecesPerSide] = {6, 5, 1, 2, 6, 2, 1, 5, 6};
    for (int index = 0; index < PiecesPerSide; ++index)
    {
        SCOPED_TRACE(index);
        CPiece red;
        CPiece green;
        red.SetInitialOrientation(RedSide, index);
        green.SetInitialOrientation(GreenSide, index);
        EXPECT_EQ(FacesOf(red), (Faces{tops[index], redPosZ[index], 3}));
        EXPECT_EQ(FacesOf(green), (Faces{tops[index], OppositeFace(redPosZ[index]), 4}));
        EXPECT_EQ(red.square, index);
        EXPECT_EQ(green.square, 63 + index);
        ExpectValidOrientation(red);
        ExpectValidOrientation(green);
    }
}

TEST(DieOrientation, RollsOfRedIndexZero)
{
    struct Case
    {
        StepDir dir;
        Faces after;
        SquareIndex square;
        float dx, dz;
    };
    const Case cases[] = {
        {NextRow, {3, 6, 2}, 9, 5.5f, 0.0f},
        {PrevRow, {4, 6, 5}, -9, -5.5f, 0.0f},
        {NextColumn, {6, 2, 3}, 1, 0.0f, -5.5f},
        {PrevColumn, {1, 5, 3}, -1, 0.0f, 5.5f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.dir);
        CPiece piece;
        piece.SetInitialOrientation(RedSide, 0);
        piece.x = 1.0f;
        piece.y = 2.0f;
        piece.z = 3.0f;
        piece.rollDir = c.dir;
        EXPECT_EQ(piece.TopFaceAtRest(), c.after.top);
        piece.CommitRoll();
        EXPECT_EQ(FacesOf(piece), c.after);
        EXPECT_EQ(piece.rollDir, c.dir) << "the caller clears rollDir";
        // CommitRoll never looks at the board: square -9 is off it.
        EXPECT_EQ(piece.square, c.square);
        EXPECT_FLOAT_EQ(piece.x, 1.0f + c.dx);
        EXPECT_FLOAT_EQ(piece.y, 2.0f);
        EXPECT_FLOAT_EQ(piece.z, 3.0f + c.dz);
    }
}

TEST(DieOrientation, NoRollChangesNothing)
{
    for (StepDir d : {NoStep, StepDir{5}, StepDir{-1}})
    {
        CPiece piece;
        piece.SetInitialOrientation(GreenSide, 3);
        const Faces before = FacesOf(piece);
        piece.rollDir = d;
        piece.CommitRoll();
        EXPECT_EQ(FacesOf(piece), before);
        EXPECT_EQ(piece.square, 66);
        EXPECT_EQ(piece.x, 0.0f);
        EXPECT_EQ(piece.z, 0.0f);
        EXPECT_EQ(piece.TopFaceAtRest(), before.top);
    }
}

TEST(DieOrientation, RollingReachesExactlyTheTwentyFourOrientations)
{
    // 24 and not 48: rolling never turns the die into its mirror image.
    const std::vector<Orientation> all = ReachableOrientations();
    EXPECT_EQ(all.size(), 24u);
    std::set<Faces> faces;
    for (const Orientation& o : all)
    {
        CPiece piece;
        SetOrientation(piece, o);
        ExpectValidOrientation(piece);
        faces.insert(FacesOf(piece));
    }
    // Green's starting dice are among them: both sides are the same die.
    for (int index = 0; index < PiecesPerSide; ++index)
    {
        EXPECT_TRUE(faces.count(FacesOf(StartingOrientation(GreenSide, index))));
    }
}

TEST(DieOrientation, EachRollAndItsOppositeRestoreTheOrientation)
{
    for (const Orientation& start : ReachableOrientations())
    {
        for (StepDir d : AllDirs)
        {
            CPiece piece;
            SetOrientation(piece, start);
            Roll(piece, d);
            ExpectValidOrientation(piece);
            Roll(piece, OppositeDir(d));
            EXPECT_EQ(FacesOf(piece), FacesOf(start));
            EXPECT_EQ(piece.topRing, start.topRing);
            EXPECT_EQ(piece.posZRing, start.posZRing);
            EXPECT_EQ(piece.negXRing, start.negXRing);
            EXPECT_EQ(piece.square, start.square);
            EXPECT_FLOAT_EQ(piece.x, start.x);
            EXPECT_FLOAT_EQ(piece.z, start.z);
        }
    }
}

TEST(DieOrientation, FourRollsOneWayMeetTheTurningRingAndComeBack)
{
    for (const Orientation& start : ReachableOrientations())
    {
        const Faces startFaces = FacesOf(start);
        for (StepDir d : AllDirs)
        {
            // Rolling along a row turns the die about z, along a column about x.
            const bool alongRow = d == NextRow || d == PrevRow;
            const int32_t* turning = alongRow ? start.topRing : start.posZRing;
            const int32_t kept = alongRow ? startFaces.posZ : startFaces.negX;
            CPiece piece;
            SetOrientation(piece, start);
            std::set<int32_t> tops;
            for (int i = 0; i < 4; ++i)
            {
                tops.insert(piece.TopFace());
                Roll(piece, d);
                EXPECT_EQ(alongRow ? piece.PosZFace() : piece.NegXFace(), kept);
            }
            EXPECT_EQ(tops, std::set<int32_t>(turning, turning + FaceRingSize));
            EXPECT_EQ(FacesOf(piece), startFaces);
            EXPECT_EQ(piece.square, start.square + 4 * SquareOffset(d));
        }
    }
}
