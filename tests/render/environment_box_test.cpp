#include "common/error.h"
#include "render/environment_box.h"
#include "support/gl_context.h"

#include <GL/gl.h>
#include <GL/glu.h>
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
    static Rgb Bottom(int face) { return {static_cast<unsigned char>(40 * face + 20), 10, 200}; }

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
