// SPDX-License-Identifier: GPL-3.0-or-later
#include "render/environment_box.h"

#include "assets/texture.h"
#include "common/error.h"
#include "common/gl_window.h"
#include "common/settings.h"
#include "gpu/extensions.h"

#include <GL/glext.h>

#include <algorithm>
#include <iterator>

std::unique_ptr<CEnvironmentBox> environmentBox;

const char* const EnvironmentFaceFiles[EnvironmentFaces] = {
    "Assets/pos_x.tga", "Assets/neg_x.tga", "Assets/neg_z.tga",
    "Assets/pos_z.tga", "Assets/pos_y.tga", "Assets/neg_y.tga",
};

namespace
{
struct Corner
{
    int s, t;
    float x, y, z; // -1 or +1: which side of the centre, in half sizes
};

// Each face counter-clockwise as seen from inside, so it survives culling.
const Corner FaceCorners[EnvironmentFaces][4] = {
    {{0, 0, 1, -1, -1}, {1, 0, 1, -1, 1}, {1, 1, 1, 1, 1}, {0, 1, 1, 1, -1}},     // +x
    {{0, 0, -1, -1, 1}, {1, 0, -1, -1, -1}, {1, 1, -1, 1, -1}, {0, 1, -1, 1, 1}}, // -x
    {{0, 0, -1, -1, -1}, {1, 0, 1, -1, -1}, {1, 1, 1, 1, -1}, {0, 1, -1, 1, -1}}, // -z
    {{0, 0, 1, -1, 1}, {1, 0, -1, -1, 1}, {1, 1, -1, 1, 1}, {0, 1, 1, 1, 1}},     // +z
    {{1, 1, 1, 1, -1}, {0, 1, 1, 1, 1}, {0, 0, -1, 1, 1}, {1, 0, -1, 1, -1}},     // +y
    {{1, 1, -1, -1, -1}, {0, 1, -1, -1, 1}, {0, 0, 1, -1, 1}, {1, 0, 1, -1, -1}}, // -y
};
} // namespace

CEnvironmentBox::CEnvironmentBox(float x, float y, float z, float size,
                                 const char* const faceFiles[EnvironmentFaces])
    : center{x, y, z}, halfSize(size * 0.5f), contextGeneration(glContextGeneration)
{
    glGenTextures(EnvironmentFaces, faceTextures);
    try
    {
        for (int face = 0; face < EnvironmentFaces; ++face)
        {
            LoadTexture(faceTextures[face], faceFiles[face],
                        static_cast<GLint>(settings.display.minFilter),
                        static_cast<GLint>(settings.display.magFilter), GL_CLAMP_TO_EDGE);
        }
    }
    catch (const CERROR&)
    {
        // The destructor does not run for a constructor that throws.
        glDeleteTextures(EnvironmentFaces, faceTextures);
        throw;
    }
}

CEnvironmentBox::CEnvironmentBox(float x, float y, float z, float size,
                                 const GLuint (&textures)[EnvironmentFaces])
    : center{x, y, z}, halfSize(size * 0.5f), contextGeneration(glContextGeneration)
{
    std::copy(std::begin(textures), std::end(textures), faceTextures);
}

CEnvironmentBox::~CEnvironmentBox()
{
    glDeleteTextures(EnvironmentFaces, faceTextures);
}

void CEnvironmentBox::Abandon()
{
    for (GLuint& texture : faceTextures)
    {
        texture = 0;
    }
}

// The view's rotation alone, so the box stays centred on the eye: the
// horizon keeps its height in the picture however the camera moves or turns.
void CEnvironmentBox::Draw() const
{
    GLfloat view[16];
    glGetFloatv(GL_MODELVIEW_MATRIX, view);
    view[12] = view[13] = view[14] = 0.0f;
    glPushMatrix();
    glLoadMatrixf(view);
    // A background at the far plane: every fragment gets the cleared depth,
    // so it passes only where nothing was drawn and leaves the depth alone,
    // whatever the caller left. The depth range is viewport state.
    glPushAttrib(GL_ENABLE_BIT | GL_DEPTH_BUFFER_BIT | GL_VIEWPORT_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthRange(1.0, 1.0);
    glDepthMask(GL_FALSE);
    glColor3ub(255, 255, 255);
    if (settings.graphics.glExtensions)
    {
        glext::glActiveTextureARB(GL_TEXTURE0_ARB);
    }
    glEnable(GL_TEXTURE_2D);
    for (int face = 0; face < EnvironmentFaces; ++face)
    {
        glBindTexture(GL_TEXTURE_2D, faceTextures[face]);
        glBegin(GL_TRIANGLE_FAN);
        for (const Corner& corner : FaceCorners[face])
        {
            glTexCoord2i(corner.s, corner.t);
            glVertex3f(center[0] + corner.x * halfSize, center[1] + corner.y * halfSize,
                       center[2] + corner.z * halfSize);
        }
        glEnd();
    }
    glPopAttrib();
    glPopMatrix();
}
