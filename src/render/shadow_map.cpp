#include "render/shadow_map.h"

#include "common/gl_window.h"
#include "game/player.h"
#include "render/camera.h"
#include "render/frame.h"
#include "render/piece_draw.h"
#include "render/placed_model.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

GLuint shadowMapTexture = 0;
float lightProjection[16] = {};
float lightView[16] = {};

namespace
{
constexpr double LightFieldOfView = 60.0;
constexpr double LightNear = 2.0;
constexpr double LightFar = 150.0;
constexpr float DepthBiasFactor = 3.0f;
constexpr float DepthBiasUnits = 5.0f;
constexpr int ShadowPieces = 2 * PiecesPerSide;

// What a piece gives the depth map.
struct PieceShadowState
{
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    const int32_t* rings[3] = {};
    int32_t faceIndices[3] = {};
    StepDir rollDir = NoStep;
    bool selected = false;
    bool captured = false;
    size_t meshCount = 0;
    bool operator==(const PieceShadowState&) const = default;
};

// Everything the depth map depends on; equal states give equal maps.
struct ShadowSceneState
{
    bool valid = false;
    GLuint texture = 0;
    float light[3] = {};
    float boardAngle = 0.0f;
    float rollAngle = 0.0f;
    size_t boardMeshCount = 0;
    uint32_t boardCasters = 0;
    std::array<PieceShadowState, ShadowPieces> pieces{};
    bool operator==(const ShadowSceneState&) const = default;
};

ShadowSceneState mapState;

// The lowest and highest y of a mesh's draw arrays.
struct HeightRange
{
    float low = std::numeric_limits<float>::max();
    float high = std::numeric_limits<float>::lowest();
};

HeightRange HeightsOf(const CMesh& mesh)
{
    HeightRange range;
    for (size_t i = 1; i < mesh.positions.size(); i += 3)
    {
        range.low = std::min(range.low, mesh.positions[i]);
        range.high = std::max(range.high, mesh.positions[i]);
    }
    return range;
}

// A mesh of the board that lies wholly below its other meshes (the table
// under the board) shades nothing that can be seen lit while the light and
// the eye are both above it: the pieces stand on the board top, and every
// segment from a point above the mesh to a light above it passes above it.
// A taken piece sinking below it is hidden by it. Such a mesh is left out of
// the depth map, which spares the pass most of its pixels.
bool CastsNoShadow(const CModel& model, const CMesh& mesh, float lightY, float eyeY)
{
    const float top = HeightsOf(mesh).high;
    if (lightY <= top || eyeY <= top)
    {
        return false;
    }
    for (const CMesh& other : model.meshes)
    {
        if (&other != &mesh && !other.positions.empty() && HeightsOf(other).low < top)
        {
            return false;
        }
    }
    return true;
}

// Bit i set: mesh i of the board can shadow something and goes into the
// map. Meshes past the mask's width always do.
constexpr size_t CasterMaskBits = 32;

uint32_t BoardCasters()
{
    const float lightY = lightPosition[1] - boardModel.position.y;
    const float eyeY = (camera != nullptr ? camera->eye.y : lightY) - boardModel.position.y;
    uint32_t mask = 0;
    size_t i = 0;
    for (const CMesh& mesh : boardModel.model.meshes)
    {
        if (i < CasterMaskBits && !CastsNoShadow(boardModel.model, mesh, lightY, eyeY))
        {
            mask |= 1u << i;
        }
        ++i;
    }
    return mask;
}

void DrawBoardCasters(uint32_t casters)
{
    glPushMatrix();
    glTranslatef(boardModel.position.x, boardModel.position.y, boardModel.position.z);
    size_t i = 0;
    for (const CMesh& mesh : boardModel.model.meshes)
    {
        if (i >= CasterMaskBits || (casters & (1u << i)) != 0)
        {
            boardModel.model.DrawMesh(mesh);
        }
        ++i;
    }
    glPopMatrix();
}

PieceShadowState StateOf(const CPiece& piece)
{
    PieceShadowState state;
    state.x = piece.x;
    state.y = piece.y;
    state.z = piece.z;
    state.rings[0] = piece.topRing;
    state.rings[1] = piece.posZRing;
    state.rings[2] = piece.negXRing;
    state.faceIndices[0] = piece.topIndex;
    state.faceIndices[1] = piece.posZIndex;
    state.faceIndices[2] = piece.negXIndex;
    state.rollDir = piece.rollDir;
    state.selected = piece.selected;
    state.captured = piece.captured;
    state.meshCount = piece.model.meshes.size();
    return state;
}

ShadowSceneState CurrentState()
{
    ShadowSceneState state;
    state.valid = true;
    state.texture = shadowMapTexture;
    for (int i = 0; i < 3; ++i)
    {
        state.light[i] = lightPosition[i];
    }
    state.boardAngle = BoardAngle();
    state.rollAngle = rollAngle;
    state.boardMeshCount = boardModel.model.meshes.size();
    state.boardCasters = BoardCasters();
    for (int side = 0; side < 2; ++side)
    {
        for (int i = 0; i < PiecesPerSide; ++i)
        {
            state.pieces[side * PiecesPerSide + i] = StateOf(players[side].pieces[i]);
        }
    }
    return state;
}
} // namespace

bool RenderShadowMapWhenChanged()
{
    const ShadowSceneState now = CurrentState();
    if (now == mapState)
    {
        return false;
    }
    RenderShadowMap();
    // Drawing advances a roll; the map shows the state it was drawn from.
    mapState = now;
    return true;
}

void InvalidateShadowMap()
{
    mapState = ShadowSceneState();
}

void RenderShadowMap()
{
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    gluPerspective(LightFieldOfView, 1.0, LightNear, LightFar);
    glGetFloatv(GL_PROJECTION_MATRIX, lightProjection);

    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    gluLookAt(lightPosition[0], lightPosition[1], lightPosition[2], 0, 0, 0, 0, 1, 0);
    glGetFloatv(GL_MODELVIEW_MATRIX, lightView);

    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glViewport(0, 0, ShadowMapSize, ShadowMapSize);
    glEnable(GL_DEPTH_TEST);
    glPolygonOffset(DepthBiasFactor, DepthBiasUnits);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);

    glRotatef(BoardAngle(), 0, 1, 0);
    players[0].Draw();
    players[1].Draw();
    DrawBoardCasters(BoardCasters());

    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDisable(GL_POLYGON_OFFSET_FILL);
    glDisable(GL_DEPTH_TEST);

    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, shadowMapTexture);
    glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 0, 0, ShadowMapSize, ShadowMapSize);

    glViewport(0, 0, mainWindow->width, mainWindow->height);
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
}

void CreateShadowMapTexture()
{
    const std::vector<GLuint> zeros(static_cast<size_t>(ShadowMapSize) * ShadowMapSize, 0u);
    glGenTextures(1, &shadowMapTexture);
    glBindTexture(GL_TEXTURE_2D, shadowMapTexture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT, ShadowMapSize, ShadowMapSize, 0,
                 GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, zeros.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP);
    InvalidateShadowMap();
}

void DeleteShadowMapTexture()
{
    if (shadowMapTexture != 0)
    {
        glDeleteTextures(1, &shadowMapTexture);
    }
    shadowMapTexture = 0;
}
