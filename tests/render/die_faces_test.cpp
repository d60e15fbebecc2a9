// SPDX-License-Identifier: GPL-3.0-or-later
// The program's own die model, drawn in orientations reached by rolling,
// shows on each side the face the orientation names: the pips are counted
// on screen, seen from above, from -x and from +z.
#include "render/piece_draw.h"
#include "render/placed_model.h"
#include "support/gl_context.h"
#include "support/picture.h"

#include <GL/gl.h>
#include <GL/glu.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

namespace
{
constexpr const char* RedDieFile = DieModelFiles[RedSide];

// Red must pass 90 and lead green by more than 50: (120, 60, 50) counts, (100, 60, 50) does not,
// and white fails on green.
bool PipPixel(const uint8_t* p)
{
    return p[0] > 90 && p[1] < 90 && p[2] < 90 && p[0] > p[1] + 50;
}

// Counts the blobs of pip pixels (4-connected, at least 30 pixels each).
int CountPips(const Picture& picture)
{
    const int w = picture.width;
    const int h = picture.height;
    std::vector<uint8_t> seen(static_cast<size_t>(w) * h, 0);
    int pips = 0;
    std::vector<int> stack;
    for (int start = 0; start < w * h; ++start)
    {
        if (seen[start] != 0 || !PipPixel(&picture.rgb[static_cast<size_t>(start) * 3]))
        {
            continue;
        }
        int size = 0;
        stack.push_back(start);
        // Marked when pushed, not when popped, so a pixel reached from two neighbours is stacked
        // and counted once.
        seen[start] = 1;
        while (!stack.empty())
        {
            const int at = stack.back();
            stack.pop_back();
            ++size;
            const int x = at % w;
            const int y = at / w;
            const int next[4][2] = {{x + 1, y}, {x - 1, y}, {x, y + 1}, {x, y - 1}};
            for (const auto& n : next)
            {
                const int i = n[1] * w + n[0];
                // The bounds are tested before i is used. Without the x test, a step right from
                // the last column would land on the first pixel of the next row.
                if (n[0] >= 0 && n[0] < w && n[1] >= 0 && n[1] < h && seen[i] == 0 &&
                    PipPixel(&picture.rgb[static_cast<size_t>(i) * 3]))
                {
                    seen[i] = 1;
                    stack.push_back(i);
                }
            }
        }
        // A blob of 29 pixels adds nothing, so specks do not count; two pips that touched would
        // count as one.
        pips += size >= 30 ? 1 : 0;
    }
    return pips;
}

// The face seen from `eye` (looking at the die's centre), lighting off.
int PipsSeenFrom(const CPiecePose& pose, CModel& model, Vec3 eye, Vec3 up)
{
    // Relies on the caller's projection and on the modelview matrix being current, since it
    // replaces that matrix for each view.
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glLoadIdentity();
    gluLookAt(eye.x, eye.y, eye.z, 0, 0, 0, up.x, up.y, up.z);
    DrawPieceModel(pose, model, RedPickBase, true, 0.0f);
    return CountPips(ReadBackBuffer(800, 600));
}

using DieFaces = GLTest;
} // namespace

TEST_F(DieFaces, RolledDieShowsTheNamedFacesOnScreen)
{
    if (!std::filesystem::exists(RedDieFile))
    {
        GTEST_SKIP() << "the generated art is not beside the program";
    }
    CModel model;
    model.Load(RedDieFile);
    CPiecePose pose;
    pose.faces = StartingOrientation(RedSide, 0);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // Without perspective the four sides next to the viewed face are edge-on, so their pips stay
    // out of the count. The 8 by 6 extent has the proportions of the 800 by 600 picture, and the
    // die, 20 units from the eye, lies between the planes at 1 and 50.
    glOrtho(-4.0, 4.0, -3.0, 3.0, 1.0, 50.0);
    glMatrixMode(GL_MODELVIEW);
    glDisable(GL_LIGHTING);
    glEnable(GL_DEPTH_TEST);
    const StepDir path[] = {NoStep,     NextRow, NextRow,    NextColumn, NextRow,
                            PrevColumn, PrevRow, NextColumn, NextColumn};
    for (const StepDir dir : path)
    {
        // The rolls add up: each step starts from the orientation the last one left, and the same
        // one is drawn and compared.
        pose.faces = pose.faces.Rolled(dir);
        const CDieOrientation& f = pose.faces;
        SCOPED_TRACE(testing::Message() << "after " << dir << ": top " << f.TopFace() << " -x "
                                        << f.NegXFace() << " +z " << f.PosZFace());
        // Looking straight down, y cannot serve as the up vector, because it is parallel to the
        // line of sight; x takes its place.
        EXPECT_EQ(PipsSeenFrom(pose, model, {0, 20, 0}, {1, 0, 0}), f.TopFace());
        EXPECT_EQ(PipsSeenFrom(pose, model, {-20, 0, 0}, {0, 1, 0}), f.NegXFace());
        EXPECT_EQ(PipsSeenFrom(pose, model, {0, 0, 20}, {0, 1, 0}), f.PosZFace());
    }
    model.Clear();
}
