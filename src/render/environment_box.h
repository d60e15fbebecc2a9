// SPDX-License-Identifier: GPL-3.0-or-later
// CEnvironmentBox: the box of six sky images around the scene. Drawn after the
// opaque scene, unlit, at the far plane and without writing depth, so it is a
// background that fills only the pixels nothing covers (the depth test
// rejects the others before they are shaded) and covers nothing. It is drawn
// around the eye (the view's translation removed), so it shows the same
// seamless horizon from every camera position.
#pragma once

#include <GL/gl.h>

#include <cstdint>
#include <memory>

constexpr int EnvironmentFaces = 6;

class CEnvironmentBox
{
  public:
    // The centre relative to the eye (the game's box has the eye in its
    // middle) and half the edge; the corners must lie inside the far plane.
    float center[3] = {};
    float halfSize = 0.0f;
    GLuint faceTextures[EnvironmentFaces] = {};
    uint32_t contextGeneration = 0; // the GL context the textures were made in

    // Loads the six images (+x, -x, -z, +z, +y, -y) into textures. Throws
    // the image loader's CERROR when one fails, after deleting the textures
    // it made.
    CEnvironmentBox(float x, float y, float z, float size,
                    const char* const faceFiles[EnvironmentFaces]);
    // A box showing six textures loaded already (in face order), which it
    // owns from then on.
    CEnvironmentBox(float x, float y, float z, float size,
                    const GLuint (&textures)[EnvironmentFaces]);
    ~CEnvironmentBox();
    CEnvironmentBox(const CEnvironmentBox&) = delete;
    CEnvironmentBox& operator=(const CEnvironmentBox&) = delete;

    // Draws the six faces under the current model-view's rotation where the
    // depth buffer still holds the far plane's depth (1.0, as cleared),
    // leaving the matrices, the depth buffer, the depth state, the depth
    // range and the enables as they were; texture unit 0 is the active unit
    // afterwards when the extensions are present. The caller leaves lighting
    // off and no program in use.
    void Draw() const;

    // Forgets the textures without deleting them, for a box whose GL context
    // is gone (the destructor then deletes nothing).
    void Abandon();
};

// The six face images of the game's box, in face order.
extern const char* const EnvironmentFaceFiles[EnvironmentFaces];

// The game's box: 550 units on a side, its corners (476 units from the eye)
// inside the window's far plane of 600.
constexpr float EnvironmentBoxSize = 550.0f;

// Made at the first game start and kept for later ones (the frame draws it in
// a game only); released at shutdown. Null before the first start.
extern std::unique_ptr<CEnvironmentBox> environmentBox;
