// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/error.h"
#include "render/environment_box.h"
#include "support/gl_context.h"

#include <GL/gl.h>
#include <GL/glu.h>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{
// An uncompressed 24-bit TGA, bottom row first, whose upper half is `top` and
// lower half `bottom` (blue, green, red order as the file has it).
void WriteHalvesTga(const std::string& path, Rgb top, Rgb bottom)
{
    const int size = 16;
    std::vector<unsigned char> bytes(18, 0);
    bytes[2] = 2; // uncompressed true colour
    bytes[12] = size;
    bytes[14] = size;
    bytes[16] = 24;
    for (int row = 0; row < size; ++row)
    {
        const Rgb c = row < size / 2 ? bottom : top;
        for (int col = 0; col < size; ++col)
        {
            bytes.push_back(c.b);
            bytes.push_back(c.g);
            bytes.push_back(c.r);
        }
    }
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
}

Rgb HalvesBottom(int face)
{
    return {static_cast<unsigned char>(40 * face + 20), 10, 200};
}

bool Near(Rgb a, Rgb b)
{
    return std::abs(a.r - b.r) < 8 && std::abs(a.g - b.g) < 8 && std::abs(a.b - b.b) < 8;
}

class EnvironmentBoxGL : public GLTest
{
  protected:
    void SetUp() override
    {
        GLTest::SetUp();
        for (int face = 0; face < EnvironmentFaces; ++face)
        {
            paths[face] =
                "sky_test_" + std::to_string(getpid()) + "_" + std::to_string(face) + ".tga";
            files[face] = paths[face].c_str();
            WriteHalvesTga(paths[face], Top(face), Bottom(face));
        }
    }
    void TearDown() override
    {
        for (const std::string& path : paths)
        {
            std::remove(path.c_str());
        }
        GLTest::TearDown();
    }
    static Rgb Top(int face) { return {static_cast<unsigned char>(40 * face + 20), 200, 10}; }
    static Rgb Bottom(int face) { return HalvesBottom(face); }

    std::string paths[EnvironmentFaces];
    const char* files[EnvironmentFaces] = {};
};
} // namespace

TEST_F(EnvironmentBoxGL, EachFaceShowsItsOwnImageTheRightWayUp)
{
    CEnvironmentBox box(0, 0, 0, 550, files);
    struct View
    {
        int face;
        float dx, dy, dz; // looking from the centre along this direction
        float ux, uy, uz; // with this up
    };
    // For the sides "up" is +y. Above, the picture's top edge meets the top of
    // the +x face; below, its top edge meets the bottom of the -x face.
    const View views[] = {
        {0, 1, 0, 0, 0, 1, 0}, {1, -1, 0, 0, 0, 1, 0}, {2, 0, 0, -1, 0, 1, 0},
        {3, 0, 0, 1, 0, 1, 0}, {4, 0, 1, 0, 1, 0, 0},  {5, 0, -1, 0, -1, 0, 0},
    };
    for (const View& v : views)
    {
        SCOPED_TRACE(v.face);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glDisable(GL_DEPTH_TEST);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        gluLookAt(0, 0, 0, v.dx, v.dy, v.dz, v.ux, v.uy, v.uz);
        box.Draw();
        EXPECT_TRUE(Near(ReadPixel(400, 450), Top(v.face)));
        EXPECT_TRUE(Near(ReadPixel(400, 150), Bottom(v.face)));
    }
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

namespace
{
// The highest row, counted up from the bottom, of the middle column that shows
// the lower half of a face (bluer than green) in a picture of halves faces.
int HorizonRow()
{
    for (int y = 599; y >= 0; --y)
    {
        const Rgb pixel = ReadPixel(400, y);
        if (pixel.b > pixel.g)
        {
            return y;
        }
    }
    return -1;
}
} // namespace

TEST_F(EnvironmentBoxGL, HorizonKeepsItsHeightAllRoundFromTheGameCamera)
{
    // The game's box from the game's eye, high above one side of the board,
    // looking ten degrees down: a full turn of the camera, faces and corners.
    CEnvironmentBox box(0, 0, 0, EnvironmentBoxSize, files);
    const float eye[3] = {-52.0f, 62.0f, 0.0f};
    const float down = std::tan(10.0f * 3.14159265f / 180.0f);
    int lowest = 600;
    int highest = -1;
    for (int degrees = 0; degrees < 360; degrees += 15)
    {
        SCOPED_TRACE(degrees);
        const float yaw = static_cast<float>(degrees) * 3.14159265f / 180.0f;
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        gluLookAt(eye[0], eye[1], eye[2], eye[0] + std::cos(yaw), eye[1] - down,
                  eye[2] + std::sin(yaw), 0, 1, 0);
        box.Draw();
        const int row = HorizonRow();
        ASSERT_GE(row, 0);
        lowest = std::min(lowest, row);
        highest = std::max(highest, row);
    }
    // Ten degrees above the middle of a 45-degree view 600 pixels high.
    EXPECT_NEAR(lowest, 300 + 128, 3);
    EXPECT_LE(highest - lowest, 2) << "the horizon kinks as the camera turns";
}

TEST_F(EnvironmentBoxGL, DrawingLeavesDepthStateAndMatricesAsTheyWere)
{
    CEnvironmentBox box(0, 0, 0, EnvironmentBoxSize, files);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    glDepthFunc(GL_LESS);
    glClearDepth(0.5);
    glClear(GL_DEPTH_BUFFER_BIT);
    glClearDepth(1.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    gluLookAt(-52, 62, 0, 0, 0, 0, 0, 1, 0);
    GLfloat before[16];
    glGetFloatv(GL_MODELVIEW_MATRIX, before);
    box.Draw();
    GLfloat after[16];
    glGetFloatv(GL_MODELVIEW_MATRIX, after);
    for (int i = 0; i < 16; ++i)
    {
        EXPECT_FLOAT_EQ(after[i], before[i]) << i;
    }
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
    GLboolean depthWrites = GL_FALSE;
    glGetBooleanv(GL_DEPTH_WRITEMASK, &depthWrites);
    EXPECT_TRUE(depthWrites);
    GLint depthFunc = 0;
    glGetIntegerv(GL_DEPTH_FUNC, &depthFunc);
    EXPECT_EQ(depthFunc, GL_LESS);
    GLfloat range[2] = {};
    glGetFloatv(GL_DEPTH_RANGE, range);
    EXPECT_EQ(range[0], 0.0f);
    EXPECT_EQ(range[1], 1.0f);
    // Nothing of the sky passed in front of the nearer depth, and it wrote none.
    GLfloat depth = 0.0f;
    glReadPixels(400, 300, 1, 1, GL_DEPTH_COMPONENT, GL_FLOAT, &depth);
    EXPECT_NEAR(depth, 0.5f, 1e-3f);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_DEPTH_TEST);
}

// Drawn over a scene, the sky shows only where the depth buffer still holds
// the far plane: a square nearer than the far plane keeps its colour.
TEST_F(EnvironmentBoxGL, ShowsOnlyWhereNothingWasDrawn)
{
    CEnvironmentBox box(0, 0, 0, EnvironmentBoxSize, files);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    gluLookAt(0, 0, 0, 1, 0, 0, 0, 1, 0); // toward +x: face 0
    // A grey square in the middle of the view, 100 units ahead, facing the eye.
    glDisable(GL_TEXTURE_2D);
    glColor3ub(128, 128, 128);
    glBegin(GL_QUADS);
    glVertex3f(100, -10, -10);
    glVertex3f(100, -10, 10);
    glVertex3f(100, 10, 10);
    glVertex3f(100, 10, -10);
    glEnd();
    box.Draw();
    const Rgb mid = ReadPixel(400, 300);
    EXPECT_TRUE(Near(mid, {128, 128, 128})) << int(mid.r) << " " << int(mid.g) << " " << int(mid.b);
    EXPECT_TRUE(Near(ReadPixel(400, 550), Top(0)));
    EXPECT_TRUE(Near(ReadPixel(400, 50), Bottom(0)));
    glDisable(GL_DEPTH_TEST);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(EnvironmentBoxGL, MissingFaceImageThrowsTheLoaderError)
{
    const char* broken[EnvironmentFaces] = {files[0], files[1], "Assets/none.tga",
                                            files[3], files[4], files[5]};
    try
    {
        CEnvironmentBox box(0, 0, 0, 550, broken);
        FAIL() << "no error";
    }
    catch (const CERROR& error)
    {
        EXPECT_EQ(error.code, 101);
    }
}
