// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/die_orientation.h"

#include <gtest/gtest.h>

#include <set>
#include <tuple>
#include <vector>

namespace
{
// Checks the die's orientation, written as the faces on top, at +z and at -x, from its starting
// values through single rolls to the whole set that rolling can reach. The other three faces
// follow as opposites, so three numbers describe the die completely. One helper gathers every
// reachable orientation, and the later tests use that set for the count and as starting points for
// the roll laws.
constexpr StepDir AllDirs[] = {NextRow, PrevRow, NextColumn, PrevColumn};

std::vector<CDieOrientation> Reachable()
{
    std::vector<CDieOrientation> found = {CDieOrientation{}};
    // The list is also the work queue: size is read again on each pass, so orientations appended
    // below get rolled in turn. It ends because only unknown ones are added. Indexing is needed,
    // as push_back may move the elements.
    for (size_t i = 0; i < found.size(); ++i)
    {
        for (StepDir d : AllDirs)
        {
            const CDieOrientation rolled = found[i].Rolled(d);
            bool known = false;
            for (const CDieOrientation& o : found)
            {
                known = known || o == rolled;
            }
            if (!known)
            {
                found.push_back(rolled);
            }
        }
    }
    return found;
}
} // namespace

TEST(DieOrientation, StartingFacesOfBothSides)
{
    // Top faces from index 0 to 8; +z faces of red (green's are opposite).
    const int32_t tops[PiecesPerSide] = {5, 1, 2, 6, 5, 6, 2, 1, 5};
    const int32_t redPosZ[PiecesPerSide] = {6, 5, 1, 2, 6, 2, 1, 5, 6};
    for (int index = 0; index < PiecesPerSide; ++index)
    {
        SCOPED_TRACE(index);
        const CDieOrientation red = StartingOrientation(RedSide, index);
        const CDieOrientation green = StartingOrientation(GreenSide, index);
        EXPECT_EQ(red, (CDieOrientation{static_cast<int8_t>(tops[index]),
                                         static_cast<int8_t>(redPosZ[index]), 3}));
        // Green is red given a half turn about the vertical: the top stays while +z and -x both
        // become their opposites. At index 0 red is {5, 6, 3} and green {5, 1, 4}.
        EXPECT_EQ(green, (CDieOrientation{static_cast<int8_t>(tops[index]),
                                           static_cast<int8_t>(OppositeFace(redPosZ[index])), 4}));
        EXPECT_TRUE(IsPossibleOrientation(red));
        EXPECT_TRUE(IsPossibleOrientation(green)) << "both sides are the same die";
    }
}

TEST(DieOrientation, RollsOfRedIndexZero)
{
    // A roll to the next row brings the -x face 3 on top and the old bottom, 2, to -x. NoStep and
    // a direction outside the enum's steps leave the die as it was.
    const std::tuple<StepDir, CDieOrientation> cases[] = {
        {NextRow, {3, 6, 2}},
        {PrevRow, {4, 6, 5}},
        {NextColumn, {6, 2, 3}},
        {PrevColumn, {1, 5, 3}},
        {NoStep, {5, 6, 3}},
        {StepDir{5}, {5, 6, 3}},
    };
    for (const auto& [dir, after] : cases)
    {
        EXPECT_EQ(StartingOrientation(RedSide, 0).Rolled(dir), after) << dir;
    }
}

TEST(DieOrientation, RollingReachesExactlyTheTwentyFourOrientationsAndNoMirrorImage)
{
    const std::vector<CDieOrientation> all = Reachable();
    EXPECT_EQ(all.size(), 24u);
    int possible = 0;
    // Faces run from 1 to 6; 0 and 7 are tried too, so out-of-range values must be rejected. Six
    // tops with four turns each give 24.
    for (int8_t top = 0; top <= 7; ++top)
    {
        for (int8_t posZ = 0; posZ <= 7; ++posZ)
        {
            for (int8_t negX = 0; negX <= 7; ++negX)
            {
                possible += IsPossibleOrientation({top, posZ, negX});
            }
        }
    }
    EXPECT_EQ(possible, 24);
    // The mirror image of the rest orientation: -x and +x faces exchanged.
    EXPECT_FALSE(IsPossibleOrientation({5, 6, 4}));
    EXPECT_FALSE(IsPossibleOrientation({5, 2, 3})) << "top and +z opposite";
}

TEST(DieOrientation, EachRollAndItsOppositeRestoreAndFourRollsComeBack)
{
    for (const CDieOrientation& start : Reachable())
    {
        for (StepDir d : AllDirs)
        {
            EXPECT_EQ(start.Rolled(d).Rolled(OppositeDir(d)), start);
            // Rolling along a row turns the die about z (the +z face stays),
            // along a column about x (the -x face stays); the tops met are
            // the four faces around that axis.
            const bool alongRow = d == NextRow || d == PrevRow;
            const int32_t kept = alongRow ? start.posZ : start.negX;
            std::set<int32_t> tops;
            CDieOrientation o = start;
            for (int i = 0; i < 4; ++i)
            {
                // Taken before the roll so the starting top counts. From {5, 6, 3}, NextRow meets
                // tops 5, 3, 2 and 4, never the kept 6 or its opposite 1.
                tops.insert(o.top);
                o = o.Rolled(d);
                EXPECT_EQ(alongRow ? o.posZ : o.negX, kept);
            }
            EXPECT_EQ(o, start);
            EXPECT_EQ(tops.size(), 4u);
            EXPECT_FALSE(tops.count(kept) || tops.count(OppositeFace(kept)));
        }
    }
}
