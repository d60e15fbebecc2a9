// CEnvironmentBox: the box of six sky images around the scene. Drawn first in
// a frame, unlit and without depth, so it is a background that covers nothing;
// it stays fixed in the world.
#pragma once

#include <GL/gl.h>

constexpr int EnvironmentFaces = 6;

class CEnvironmentBox
{
  public:
    float center[3] = {};
    float halfSize = 0.0f;
    GLuint faceTextures[EnvironmentFaces] = {};

    // Loads the six images (+x, -x, -z, +z, +y, -y) into textures. Throws
    // the image loader's CERROR when one fails, after deleting the textures
    // it made.
    CEnvironmentBox(float x, float y, float z, float size,
                    const char* const faceFiles[EnvironmentFaces]);
    ~CEnvironmentBox();
    CEnvironmentBox(const CEnvironmentBox&) = delete;
    CEnvironmentBox& operator=(const CEnvironmentBox&) = delete;

    void Draw() const;
};

// The six face images of the game's box, in face order.
extern const char* const EnvironmentFaceFiles[EnvironmentFaces];

// The game's box: centred on the board, 550 units on a side.
constexpr float EnvironmentBoxSize = 550.0f;

// Lives from game start to game close; null otherwise.
extern CEnvironmentBox* environmentBox;
