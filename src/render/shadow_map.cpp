// SPDX-License-Identifier: GPL-3.0-or-later
#include "render/shadow_map.h"

#include "common/gl_window.h"
#include "common/matrix.h"
#include "gpu/extensions.h"
#include "render/camera.h"
#include "render/frame.h"
#include "render/piece_draw.h"
#include "render/placed_model.h"

#include <GL/gl.h>
#include <GL/glext.h>
#include <GL/glu.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

GLuint shadowMapTexture = 0;
bool shadowMapFramebuffer = true;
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

// What a piece gives the depth map: its pose (a taken piece's sink only
// while it shows) and its model.
struct PieceShadowState
{
    CPiecePose pose;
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
    size_t boardMeshCount = 0;
    uint32_t boardCasters = 0;
    std::array<PieceShadowState, ShadowPieces> pieces{};
    bool operator==(const ShadowSceneState&) const = default;
};

ShadowSceneState mapState;

// The framebuffer whose depth attachment is shadowMapTexture itself, made at
// the first pass after the texture; `refused` when this context cannot make
// it complete, and the pass then draws into the back buffer and copies.
struct MapFramebuffer
{
    GLuint framebuffer = 0;
    GLuint texture = 0; // the texture it was made for
    uint32_t context = 0;
    bool refused = false;
};

MapFramebuffer mapTarget;

void DeleteMapFramebuffer()
{
    if (mapTarget.framebuffer != 0 && mapTarget.context == glContextGeneration &&
        glext::framebufferObjects)
    {
        glext::glDeleteFramebuffers(1, &mapTarget.framebuffer);
    }
    mapTarget = MapFramebuffer();
}

// Whether the pass can draw into the texture through its framebuffer, made
// here when needed. The texture has the window's depth format, 24 bits with
// stencil, so that the depth bias means the same step of depth either way.
bool MapFramebufferReady()
{
    if (!shadowMapFramebuffer || !glext::framebufferObjects || shadowMapTexture == 0)
    {
        return false;
    }
    if (mapTarget.context == glContextGeneration && mapTarget.texture == shadowMapTexture)
    {
        return !mapTarget.refused;
    }
    DeleteMapFramebuffer();
    mapTarget.context = glContextGeneration;
    mapTarget.texture = shadowMapTexture;
    glext::glGenFramebuffers(1, &mapTarget.framebuffer);
    glext::glBindFramebuffer(GL_FRAMEBUFFER, mapTarget.framebuffer);
    glext::glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D,
                                  shadowMapTexture, 0);
    glDrawBuffer(GL_NONE);
    glReadBuffer(GL_NONE);
    mapTarget.refused = glext::glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE;
    glext::glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return !mapTarget.refused;
}

// Whether the light pass under way draws into the texture itself.
bool drawingIntoTexture = false;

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

uint32_t BoardCasters()
{
    const float lightY = lightPosition[1] - boardModel.position.y;
    const float eyeY = (camera != nullptr ? camera->eye.y : lightY) - boardModel.position.y;
    uint32_t mask = 0;
    size_t i = 0;
    for (const CMesh& mesh : boardModel.model.meshes)
    {
        if (i < BoardCasterMaskBits && !CastsNoShadow(boardModel.model, mesh, lightY, eyeY))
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
        if (i >= BoardCasterMaskBits || (casters & (1u << i)) != 0)
        {
            boardModel.model.DrawMesh(mesh);
        }
        ++i;
    }
    glPopMatrix();
}

// A rectangle of map texels, x0 and y0 in it, x1 and y1 past it; the same
// numbers address the frame buffer's corner.
struct TexelRect
{
    int x0 = ShadowMapSize;
    int y0 = ShadowMapSize;
    int x1 = 0;
    int y1 = 0;

    bool Empty() const { return x1 <= x0 || y1 <= y0; }
    int Width() const { return Empty() ? 0 : x1 - x0; }
    int Height() const { return Empty() ? 0 : y1 - y0; }
    void Add(const TexelRect& other)
    {
        if (other.Empty())
        {
            return;
        }
        x0 = std::min(x0, other.x0);
        y0 = std::min(y0, other.y0);
        x1 = std::max(x1, other.x1);
        y1 = std::max(y1, other.y1);
    }
};

TexelRect WholeMap()
{
    return {0, 0, ShadowMapSize, ShadowMapSize};
}

// Texels added round a piece's projected bounds: the projection is rounded
// outward once more for the rasteriser's own rounding of the vertices.
constexpr int TexelMargin = 2;

// An axis-aligned box in board coordinates; empty holds nothing.
struct BoardBox
{
    Vec3 low;
    Vec3 high;
    bool empty = true;
};

// The farthest vertex of the model from its origin: the centre the piece
// drawing turns it about, so any orientation keeps it within this distance.
float ModelRadius(const CModel& model)
{
    float farthest = 0.0f;
    for (const CMesh& mesh : model.meshes)
    {
        for (size_t i = 0; i + 2 < mesh.positions.size(); i += 3)
        {
            const Vec3 p = {mesh.positions[i], mesh.positions[i + 1], mesh.positions[i + 2]};
            farthest = std::max(farthest, Dot(p, p));
        }
    }
    return std::sqrt(farthest);
}

// How far a rolling die's centre has moved from its place at rest after
// `degrees` of the roll, along the roll's direction and up: it turns about
// its bottom edge on the side it moves to, half an edge out and half an edge
// down, so the centre runs on a circle of PieceHalfEdge * sqrt(2) round that
// edge from (-h, h) to (h, h), highest at 45 degrees.
struct RollOffset
{
    float along;
    float up;
};

RollOffset CentreOffset(float degrees)
{
    constexpr float Pi = 3.14159265f;
    const float h = PieceHalfEdge;
    const float radians = (135.0f - degrees) * Pi / 180.0f;
    return {h + h * std::sqrt(2.0f) * std::cos(radians),
            h * std::sqrt(2.0f) * std::sin(radians) - h};
}

// The board direction a roll moves toward, by StepDir.
Vec3 RollDirection(StepDir dir)
{
    switch (dir)
    {
    case NextRow:
        return {1.0f, 0.0f, 0.0f};
    case PrevRow:
        return {-1.0f, 0.0f, 0.0f};
    case NextColumn:
        return {0.0f, 0.0f, -1.0f};
    case PrevColumn:
        return {0.0f, 0.0f, 1.0f};
    default:
        return {};
    }
}

// A box holding every point of the piece drawn as `state` says, its model
// within `radius` of its centre, at any point of its roll from `fromDegrees`
// to `toDegrees` (one placement when they are equal): sunk while taken,
// tipped by the roll. Empty for a piece that is not drawn.
BoardBox PieceBounds(const PieceShadowState& state, float radius, float fromDegrees,
                     float toDegrees)
{
    BoardBox box;
    const CPiecePose& pose = state.pose;
    if (!pose.shows || state.meshCount == 0)
    {
        return box;
    }
    const Vec3 centre = {pose.centre.x, pose.centre.y - pose.sink * 2.0f * PieceHalfEdge,
                         pose.centre.z};
    const Vec3 direction = RollDirection(pose.rollDir);
    const float first = std::clamp(fromDegrees, 0.0f, RollDegrees);
    const float last = std::clamp(toDegrees, first, RollDegrees);
    const RollOffset from = CentreOffset(first);
    const RollOffset to = CentreOffset(last);
    float highest = std::max(from.up, to.up);
    if (first <= RollDegrees / 2.0f && last >= RollDegrees / 2.0f)
    {
        highest = CentreOffset(RollDegrees / 2.0f).up;
    }
    const Vec3 start = centre + direction * from.along;
    const Vec3 end = centre + direction * to.along;
    box.low = {std::min(start.x, end.x) - radius, centre.y + std::min(from.up, to.up) - radius,
               std::min(start.z, end.z) - radius};
    box.high = {std::max(start.x, end.x) + radius, centre.y + highest + radius,
                std::max(start.z, end.z) + radius};
    box.empty = false;
    return box;
}

BoardBox PieceBounds(const PieceShadowState& state, float radius, float degrees)
{
    return PieceBounds(state, radius, degrees, degrees);
}

// The map texels a board box covers, seen through `toClip` (board to the
// light's clip space, column-major), widened by TexelMargin and clamped to
// the map. A box reaching to the light's plane or behind it covers the map.
TexelRect MapTexelsOf(const BoardBox& box, const std::array<float, 16>& toClip)
{
    TexelRect rect;
    if (box.empty)
    {
        return rect;
    }
    constexpr float NearestW = 1e-3f;
    float low[2] = {std::numeric_limits<float>::max(), std::numeric_limits<float>::max()};
    float high[2] = {std::numeric_limits<float>::lowest(), std::numeric_limits<float>::lowest()};
    for (int corner = 0; corner < 8; ++corner)
    {
        const float p[4] = {(corner & 1) != 0 ? box.high.x : box.low.x,
                            (corner & 2) != 0 ? box.high.y : box.low.y,
                            (corner & 4) != 0 ? box.high.z : box.low.z, 1.0f};
        float clip[4] = {};
        for (int row = 0; row < 4; ++row)
        {
            for (int k = 0; k < 4; ++k)
            {
                clip[row] += toClip[k * 4 + row] * p[k];
            }
        }
        if (clip[3] < NearestW)
        {
            return WholeMap();
        }
        for (int axis = 0; axis < 2; ++axis)
        {
            const float texel = (clip[axis] / clip[3] * 0.5f + 0.5f) * ShadowMapSize;
            low[axis] = std::min(low[axis], texel);
            high[axis] = std::max(high[axis], texel);
        }
    }
    const auto clampToMap = [](float texel)
    { return static_cast<int>(std::clamp(texel, 0.0f, static_cast<float>(ShadowMapSize))); };
    rect.x0 = clampToMap(std::floor(low[0]) - TexelMargin);
    rect.y0 = clampToMap(std::floor(low[1]) - TexelMargin);
    rect.x1 = clampToMap(std::ceil(high[0]) + TexelMargin);
    rect.y1 = clampToMap(std::ceil(high[1]) + TexelMargin);
    return rect;
}

PieceShadowState StateOf(const CShownMatch& shown, int side, int index)
{
    PieceShadowState state;
    state.pose = PoseOf(shown, side, index);
    if (!state.pose.taken || !state.pose.shows)
    {
        state.pose.sink = 0.0f;
    }
    state.meshCount = PieceModel(side, index).meshes.size();
    return state;
}

void TakePieceStates(const CShownMatch& shown, ShadowSceneState* state)
{
    for (int i = 0; i < ShadowPieces; ++i)
    {
        state->pieces[i] = StateOf(shown, i / PiecesPerSide, i % PiecesPerSide);
    }
}

ShadowSceneState CurrentState(const CShownMatch& shown)
{
    ShadowSceneState state;
    state.valid = true;
    state.texture = shadowMapTexture;
    for (int i = 0; i < 3; ++i)
    {
        state.light[i] = lightPosition[i];
    }
    state.boardAngle = shown.animation.BoardAngle();
    state.boardMeshCount = boardModel.model.meshes.size();
    state.boardCasters = BoardCasters();
    TakePieceStates(shown, &state);
    return state;
}

// Whether the two states differ in their pieces' places alone: the light,
// the board, the texture and every piece's model are the same, and the map
// drawn from `drawn` is valid.
bool OnlyPiecesDiffer(const ShadowSceneState& drawn, const ShadowSceneState& now)
{
    if (!drawn.valid || drawn.texture != now.texture || drawn.boardAngle != now.boardAngle ||
        drawn.boardMeshCount != now.boardMeshCount || drawn.boardCasters != now.boardCasters ||
        !std::equal(std::begin(drawn.light), std::end(drawn.light), std::begin(now.light)))
    {
        return false;
    }
    for (int i = 0; i < ShadowPieces; ++i)
    {
        if (drawn.pieces[i].meshCount != now.pieces[i].meshCount)
        {
            return false;
        }
    }
    return true;
}

// Sets up the light's view of the turned board in the map's corner of the
// frame buffer, depth only, with the depth bias; EndLightPass undoes it.
void BeginLightPass(float boardAngle)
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

    drawingIntoTexture = MapFramebufferReady();
    if (drawingIntoTexture)
    {
        glext::glBindFramebuffer(GL_FRAMEBUFFER, mapTarget.framebuffer);
    }
    glViewport(0, 0, ShadowMapSize, ShadowMapSize);
    glEnable(GL_DEPTH_TEST);
    glPolygonOffset(DepthBiasFactor, DepthBiasUnits);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);

    glRotatef(boardAngle, 0, 1, 0);
}

void EndLightPass()
{
    if (drawingIntoTexture)
    {
        // The depths go to the rasteriser now, to be drawn while the
        // scene is made ready; they were otherwise drawn after it.
        glFlush();
        glext::glBindFramebuffer(GL_FRAMEBUFFER, 0);
        drawingIntoTexture = false;
    }
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDisable(GL_POLYGON_OFFSET_FILL);
    glDisable(GL_DEPTH_TEST);
    glViewport(0, 0, mainWindow->width, mainWindow->height);
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
}

// Draws the map inside `rect` alone: clears the depth there and draws every
// caster (the scissor drops what falls outside before it is rasterised),
// into the texture itself or into the back buffer, whose rectangle is then
// copied into the same texels. The texels outside keep what they held.
// Inside a light pass.
void DrawMapTexels(const CShownMatch& shown, const TexelRect& rect, uint32_t boardCasters)
{
    glEnable(GL_SCISSOR_TEST);
    glScissor(rect.x0, rect.y0, rect.Width(), rect.Height());
    glClear(GL_DEPTH_BUFFER_BIT);
    DrawPieces(shown);
    DrawBoardCasters(boardCasters);
    glDisable(GL_SCISSOR_TEST);
    if (!rect.Empty() && !drawingIntoTexture)
    {
        glEnable(GL_TEXTURE_2D);
        glBindTexture(GL_TEXTURE_2D, shadowMapTexture);
        glCopyTexSubImage2D(GL_TEXTURE_2D, 0, rect.x0, rect.y0, rect.x0, rect.y0, rect.Width(),
                            rect.Height());
    }
}

// lightProjection x the model-view of the light pass under way: board
// coordinates to the light's clip space.
std::array<float, 16> BoardToLightClip()
{
    float modelView[16] = {};
    glGetFloatv(GL_MODELVIEW_MATRIX, modelView);
    return MultiplyMatrices(lightProjection, modelView);
}

// The texels that the pieces changed between the map drawn from `drawn` and
// the one about to be drawn from `now` can differ in: each changed piece's
// old and new placement.
TexelRect ChangedTexels(const ShadowSceneState& drawn, const ShadowSceneState& now)
{
    const std::array<float, 16> toClip = BoardToLightClip();
    TexelRect changed;
    for (int i = 0; i < ShadowPieces; ++i)
    {
        const PieceShadowState& before = drawn.pieces[i];
        const PieceShadowState& after = now.pieces[i];
        if (before == after)
        {
            continue;
        }
        const float radius = ModelRadius(PieceModel(i / PiecesPerSide, i % PiecesPerSide));
        changed.Add(MapTexelsOf(PieceBounds(before, radius, before.pose.rollDegrees), toClip));
        changed.Add(MapTexelsOf(PieceBounds(after, radius, after.pose.rollDegrees), toClip));
    }
    return changed;
}
} // namespace

bool RenderShadowMapWhenChanged(const CShownMatch& shown)
{
    const ShadowSceneState now = CurrentState(shown);
    if (now == mapState)
    {
        return false;
    }
    if (OnlyPiecesDiffer(mapState, now))
    {
        BeginLightPass(now.boardAngle);
        DrawMapTexels(shown, ChangedTexels(mapState, now), now.boardCasters);
        EndLightPass();
    }
    else
    {
        RenderShadowMap(shown);
    }
    mapState = now;
    return true;
}

uint32_t BoardShadowCasters()
{
    return BoardCasters();
}

void InvalidateShadowMap()
{
    mapState = ShadowSceneState();
}

void RenderShadowMap(const CShownMatch& shown)
{
    BeginLightPass(shown.animation.BoardAngle());
    DrawMapTexels(shown, WholeMap(), BoardCasters());
    EndLightPass();
}

void CreateShadowMapTexture()
{
    DeleteMapFramebuffer(); // made again for the new texture
    const std::vector<GLuint> zeros(static_cast<size_t>(ShadowMapSize) * ShadowMapSize, 0u);
    glGenTextures(1, &shadowMapTexture);
    glBindTexture(GL_TEXTURE_2D, shadowMapTexture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH24_STENCIL8, ShadowMapSize, ShadowMapSize, 0,
                 GL_DEPTH_STENCIL, GL_UNSIGNED_INT_24_8, zeros.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    InvalidateShadowMap();
}

void DeleteShadowMapTexture()
{
    DeleteMapFramebuffer();
    if (shadowMapTexture != 0)
    {
        glDeleteTextures(1, &shadowMapTexture);
    }
    shadowMapTexture = 0;
}
