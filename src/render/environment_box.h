// CEnvironmentBox: the box of six sky images around the scene. Drawn first in
// a frame, unlit and without depth, so it is a background that covers nothing;
// it stays fixed in the world.
#pragma once

#include <GL/gl.h>

#include <cstdint>

constexpr int EnvironmentFaces = 6;

class CEnvironmentBox
{
  public:
    float center[3] = {};
    float halfSize = 0.0f;
    GLuint faceTextures[EnvironmentFaces] = {};
    uint32_t contextGeneration = 0; // the GL context the textures were made in

    // Loads the six images (+x, -x, -z, +z, +y, -y) into textures. Throws
    // the image loader's CERROR when one fails, after deleting the textures
    // it made.
    CEnvironmentBox(float x, float y, float z, float size,
                    const char* const faceFiles[EnvironmentFaces]);
    ~CEnvironmentBox();
    CEnvironmentBox(const CEnvironmentBox&) = delete;
    CEnvironmentBox& operator=(const CEnvironmentBox&) = delete;

    void Draw() const;

    // Forgets the textures without deleting them, for a box whose GL context
    // is gone (the destructor then deletes nothing).
    void Abandon();
};

// The six face images of the game's box, in face order.
extern const char* const EnvironmentFaceFiles[EnvironmentFaces];

// The game's box: centred on the board, 550 units on a side.
constexpr float EnvironmentBoxSize = 550.0f;

// Made at the first game start and kept for later ones (the frame draws it in
// a game only); released at shutdown. Null before the first start.
extern CEnvironmentBox* environmentBox;
