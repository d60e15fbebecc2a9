// SPDX-License-Identifier: GPL-3.0-or-later
// The kept scene image: a framebuffer object that outlives the frame holds
// the last scene drawn, and a frame draws again only what changed since:
// nothing when nothing did, the window rectangle round the pieces that moved
// (their shadows and mirror images with them, render/scene_damage.h) while
// only pieces change, the whole scene when anything else does (the view, the
// light, the board's turn, a setting, the window's size, the move marks).
// A rectangle is drawn into the image, which is then copied to the back
// buffer; the whole scene is drawn straight into the back buffer (GL draws
// into the window faster than into an image of its own) and copied into the
// image once the view rests, that is when the frame before had the same
// view: while the camera or the board turns, every frame is whole and none
// is copied. The interface is drawn over the back buffer afterwards. A roll
// thus costs the pixels round the rolling die, not the window's.
//
// Without framebuffer objects, or with a window whose colour, depth or
// stencil storage an image could not match bit for bit, every frame draws
// the whole scene into the back buffer as it did before the image.
#pragma once

#include "render/match_animation.h"
#include "render/scene_damage.h"

#include <GL/gl.h>

// What the frame's scene pass is to draw.
enum class SceneRedraw
{
    Whole,  // clear and draw everything
    Region, // the scissor test is on round the changed rectangle: clear and
            // draw everything, GL keeps the pixels outside it
    Nothing // the image already shows this frame's scene: draw nothing
};

// Begins the scene of a render-mode frame showing `shown`, after the shadow pass
// (which draws in the back buffer): says what to draw, and for a Region
// binds the kept image to draw it into. Needs `camera`; loads the camera's
// view into the model-view matrix.
SceneRedraw BeginSceneImage(const CShownMatch& shown);

// Whether drawing piece `index` of `side` now would change nothing: the
// frame redraws a rectangle that neither the piece, its glow nor its mirror
// image reaches. The piece drawing skips such a piece (its shadow comes from
// the map, whose pass draws every piece before the image is bound). False
// outside a region's redraw and for a piece not on a side.
bool PieceOutsideRedraw(int side, int index);

// Ends it: after a whole scene whose view rests the back buffer copied into
// the image (one whose view moved leaves the image unusable), else
// the scissor test off and the image copied over the whole back buffer; the
// window's framebuffer bound again. Nothing without an image.
void EndSceneImage();

// The next frame draws the whole scene: for whatever changes the picture
// that the comparison does not see (new models or textures at a game's
// start, the main menu shown in between).
void InvalidateSceneCache();

// Deletes the image's framebuffer and storage; needs the GL context they
// were made in (one made in an earlier context is forgotten, not deleted).
void ReleaseSceneImage();

// The kept image's framebuffer object, 0 when there is none; for tests that
// read what the scene left in its depth or stencil buffer.
GLuint SceneImageFramebuffer();

// What the last BeginSceneImage decided, and the rectangle of a Region; for
// tests and benchmarks.
SceneRedraw LastSceneRedraw();
SceneRect LastSceneRect();
