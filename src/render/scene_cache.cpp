// SPDX-License-Identifier: GPL-3.0-or-later
#include "render/scene_cache.h"

#include "common/gl_window.h"
#include "gpu/extensions.h"

#include <GL/gl.h>
#include <GL/glext.h>

namespace
{
struct KeptImage
{
    GLuint framebuffer = 0;
    GLuint colour = 0;
    GLuint depthStencil = 0;
    int width = 0;
    int height = 0;
    uint32_t context = 0;
    bool refused = false; // this context and size cannot have one
    bool bound = false;   // between BeginSceneImage and EndSceneImage
};

KeptImage image;
CSceneSnapshot kept; // what the image holds; invalid when nothing usable
SceneRedraw lastRedraw = SceneRedraw::Whole;
SceneRect lastRect;
// The view of the frame drawn last, whether or not the image kept it: a
// whole frame is copied into the image only when its view is the same, so
// that a view changing from frame to frame (the camera or the board
// turning) costs no copy that the next frame would throw away.
CSceneView drawnView;
bool drawnViewKnown = false;
bool copyWhole = false; // this frame's whole scene goes into the image

void DeleteImageObjects()
{
    if (image.context == glContextGeneration && glext::framebufferObjects)
    {
        if (image.framebuffer != 0)
        {
            glext::glDeleteFramebuffers(1, &image.framebuffer);
        }
        const GLuint buffers[2] = {image.colour, image.depthStencil};
        for (const GLuint buffer : buffers)
        {
            if (buffer != 0)
            {
                glext::glDeleteRenderbuffers(1, &buffer);
            }
        }
    }
    image = KeptImage();
    kept = CSceneSnapshot();
    drawnViewKnown = false;
}

// The image's colour storage for the window's own: the same bits per
// channel, so that blending (the mirror pass reads the destination's alpha)
// and rounding come out as in the window. 0 when no format matches.
GLenum MatchingColourFormat()
{
    GLint red = 0, green = 0, blue = 0, alpha = 0, depth = 0, stencil = 0;
    glGetIntegerv(GL_RED_BITS, &red);
    glGetIntegerv(GL_GREEN_BITS, &green);
    glGetIntegerv(GL_BLUE_BITS, &blue);
    glGetIntegerv(GL_ALPHA_BITS, &alpha);
    glGetIntegerv(GL_DEPTH_BITS, &depth);
    glGetIntegerv(GL_STENCIL_BITS, &stencil);
    if (red != 8 || green != 8 || blue != 8 || depth != 24 || stencil != 8)
    {
        return 0;
    }
    return alpha == 8 ? GL_RGBA8 : alpha == 0 ? GL_RGB8 : 0;
}

GLuint MakeRenderbuffer(GLenum format, int width, int height)
{
    GLuint buffer = 0;
    glext::glGenRenderbuffers(1, &buffer);
    glext::glBindRenderbuffer(GL_RENDERBUFFER, buffer);
    glext::glRenderbufferStorage(GL_RENDERBUFFER, format, width, height);
    glext::glBindRenderbuffer(GL_RENDERBUFFER, 0);
    return buffer;
}

// Makes the image for the window's size in the current context; false, and
// remembered for this context and size, when it cannot be made complete.
bool MakeImage(int width, int height)
{
    const GLenum colourFormat = MatchingColourFormat();
    image.context = glContextGeneration;
    image.width = width;
    image.height = height;
    if (colourFormat == 0)
    {
        image.refused = true;
        return false;
    }
    image.colour = MakeRenderbuffer(colourFormat, width, height);
    image.depthStencil = MakeRenderbuffer(GL_DEPTH24_STENCIL8, width, height);
    glext::glGenFramebuffers(1, &image.framebuffer);
    glext::glBindFramebuffer(GL_FRAMEBUFFER, image.framebuffer);
    glext::glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                                     image.colour);
    glext::glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                                     image.depthStencil);
    const bool complete =
        glext::glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glext::glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!complete)
    {
        DeleteImageObjects();
        image.context = glContextGeneration;
        image.width = width;
        image.height = height;
        image.refused = true;
    }
    return complete;
}

// The image is drawn with the window's orientation, rows from the top down
// (clip control's upper-left origin), and copied with its rows turned: GL
// draws into it exactly as into the window's own buffers, down to which
// edge pixels a triangle covers, so a rectangle drawn into it meets the
// pixels around it drawn into the window.
void UseImageOrientation()
{
    glext::glClipControl(GL_UPPER_LEFT, GL_NEGATIVE_ONE_TO_ONE);
}

void UseWindowOrientation()
{
    glext::glClipControl(GL_LOWER_LEFT, GL_NEGATIVE_ONE_TO_ONE);
}

// An image of the window's size in the current context, made when needed.
bool ImageReady()
{
    if (!glext::framebufferObjects || glext::glClipControl == nullptr || mainWindow == nullptr)
    {
        return false;
    }
    const int width = mainWindow->width;
    const int height = mainWindow->height;
    if (image.context != glContextGeneration || image.width != width || image.height != height)
    {
        DeleteImageObjects();
        return MakeImage(width, height);
    }
    return !image.refused;
}
} // namespace

SceneRedraw BeginSceneImage(const CShownMatch& shown)
{
    lastRect = SceneRect{};
    if (!ImageReady())
    {
        kept = CSceneSnapshot();
        lastRedraw = SceneRedraw::Whole;
        return lastRedraw;
    }
    const CSceneSnapshot now = TakeSceneSnapshot(shown);
    const bool viewRests = drawnViewKnown && now.view == drawnView;
    drawnView = now.view;
    drawnViewKnown = true;
    SceneRect rect;
    if (!ChangedRect(kept, now, rect))
    {
        lastRedraw = SceneRedraw::Whole;
    }
    else if (rect.Empty())
    {
        lastRedraw = SceneRedraw::Nothing;
    }
    else
    {
        lastRedraw = SceneRedraw::Region;
        lastRect = rect;
    }
    image.bound = true;
    // A region is drawn into the image; the whole scene straight into the
    // back buffer (GL draws into the window faster than into an image of its
    // own), to be copied into the image afterwards.
    if (lastRedraw == SceneRedraw::Region)
    {
        glext::glBindFramebuffer(GL_FRAMEBUFFER, image.framebuffer);
        UseImageOrientation();
        glEnable(GL_SCISSOR_TEST);
        glScissor(rect.x, image.height - rect.y - rect.height, rect.width, rect.height);
    }
    // Drawn from here on, the image shows `now`; a whole frame not copied
    // leaves it showing nothing usable.
    copyWhole = lastRedraw == SceneRedraw::Whole && viewRests;
    kept = lastRedraw != SceneRedraw::Whole || copyWhole ? now : CSceneSnapshot();
    return lastRedraw;
}

void EndSceneImage()
{
    if (!image.bound)
    {
        return;
    }
    image.bound = false;
    // Rows run the other way in the image: every copy flips them.
    const GLint w = image.width;
    const GLint h = image.height;
    if (lastRedraw == SceneRedraw::Whole)
    {
        if (!copyWhole)
        {
            return;
        }
        glext::glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
        glext::glBindFramebuffer(GL_DRAW_FRAMEBUFFER, image.framebuffer);
        glext::glBlitFramebuffer(0, 0, w, h, 0, h, w, 0, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    }
    else
    {
        if (lastRedraw == SceneRedraw::Region)
        {
            glDisable(GL_SCISSOR_TEST);
            UseWindowOrientation();
        }
        glext::glBindFramebuffer(GL_READ_FRAMEBUFFER, image.framebuffer);
        glext::glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        glext::glBlitFramebuffer(0, 0, w, h, 0, h, w, 0, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    }
    glext::glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

bool PieceOutsideRedraw(int side, int index)
{
    if (!image.bound || lastRedraw != SceneRedraw::Region || !IsSide(side) || index < 0 ||
        index >= PiecesPerSide)
    {
        return false;
    }
    const CPieceLook& look = kept.pieces[side * PiecesPerSide + index];
    const SceneRect& a = look.reach;
    const SceneRect& b = lastRect;
    const bool overlaps =
        a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
    return !look.hidden && !look.reachesEverywhere && !overlaps;
}

void InvalidateSceneCache()
{
    kept = CSceneSnapshot();
}

void ReleaseSceneImage()
{
    DeleteImageObjects();
    lastRedraw = SceneRedraw::Whole;
    lastRect = SceneRect{};
}

GLuint SceneImageFramebuffer()
{
    return image.context == glContextGeneration && !image.refused ? image.framebuffer : 0;
}

SceneRedraw LastSceneRedraw()
{
    return lastRedraw;
}

SceneRect LastSceneRect()
{
    return lastRect;
}
