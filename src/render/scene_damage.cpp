// SPDX-License-Identifier: GPL-3.0-or-later
#include "render/scene_damage.h"

#include "ai/computer_player.h"
#include "common/frame_timer.h"
#include "common/gl_window.h"
#include "common/match_state.h"
#include "common/matrix.h"
#include "common/settings.h"
#include "gpu/shader_program.h"
#include "render/camera.h"
#include "render/environment_box.h"
#include "render/frame.h"
#include "render/move_marks.h"
#include "render/piece_draw.h"
#include "render/piece_feedback.h"
#include "render/placed_model.h"
#include "render/reflections.h"
#include "ui/feedback.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{
// Beyond a piece's own extent, what its drawing can change around it: the
// shadow map's filter reads texels a few away from a pixel's own, so a
// piece that moves changes the shadow term a little outside its exact
// shadow; a world unit is several texels of the map anywhere on the board.
constexpr float ReachMargin = 1.0f;
// Window pixels added round every rectangle: the rasteriser's rounding and
// the linear filters of the textures.
constexpr int PixelMargin = 2;
// A point this close to the eye's plane, or behind it, has no place in the
// window that a rectangle could hold.
constexpr float NearestW = 1e-3f;

struct Point
{
    float x, y, z;
};

// The lowest height of the board's meshes (the table's rim under it): no
// shadow falls lower.
float FloorHeight()
{
    float low = std::numeric_limits<float>::max();
    for (const CMesh& mesh : boardModel.model.meshes)
    {
        for (size_t i = 1; i < mesh.positions.size(); i += 3)
        {
            low = std::min(low, mesh.positions[i]);
        }
    }
    return low == std::numeric_limits<float>::max() ? 0.0f : low + boardModel.position.y;
}

Point Transform(const float (&m)[16], Point p)
{
    return {m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12],
            m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
            m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]};
}

// What the window rectangle of a piece is built from: board coordinates to
// clip coordinates, the light in board coordinates, the lowest receiver.
struct ReachFrame
{
    float boardToClip[16] = {};
    float light[4] = {};
    float floorY = 0.0f;
    int width = 0;
    int height = 0;
};

// Grows a window-pixel box by one board point; false when the point lies
// behind the eye.
struct PixelBox
{
    float x0 = std::numeric_limits<float>::max();
    float y0 = std::numeric_limits<float>::max();
    float x1 = std::numeric_limits<float>::lowest();
    float y1 = std::numeric_limits<float>::lowest();

    bool Add(const ReachFrame& frame, Point p)
    {
        const float(&m)[16] = frame.boardToClip;
        const float cx = m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12];
        const float cy = m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13];
        const float cw = m[3] * p.x + m[7] * p.y + m[11] * p.z + m[15];
        if (!(cw > NearestW))
        {
            return false;
        }
        const float wx = (cx / cw * 0.5f + 0.5f) * static_cast<float>(frame.width);
        const float wy = (cy / cw * 0.5f + 0.5f) * static_cast<float>(frame.height);
        x0 = std::min(x0, wx);
        y0 = std::min(y0, wy);
        x1 = std::max(x1, wx);
        y1 = std::max(y1, wy);
        return true;
    }

    SceneRect Rect(int width, int height) const
    {
        const float big = 4.0f * static_cast<float>(std::max(width, height)) + 16.0f;
        const int left = static_cast<int>(std::floor(std::clamp(x0, -big, big))) - PixelMargin;
        const int bottom = static_cast<int>(std::floor(std::clamp(y0, -big, big))) - PixelMargin;
        const int right = static_cast<int>(std::ceil(std::clamp(x1, -big, big))) + PixelMargin;
        const int top = static_cast<int>(std::ceil(std::clamp(y1, -big, big))) + PixelMargin;
        SceneRect rect;
        rect.x = std::clamp(left, 0, width);
        rect.y = std::clamp(bottom, 0, height);
        rect.width = std::clamp(right, 0, width) - rect.x;
        rect.height = std::clamp(top, 0, height) - rect.y;
        return rect;
    }
};

// Where the shadow of board point p falls on the floor's height; false when
// the light does not shine down past it.
bool ShadowOnFloor(const ReachFrame& frame, Point p, Point& onFloor)
{
    const float* l = frame.light;
    const Point d = l[3] != 0.0f ? Point{p.x - l[0] / l[3], p.y - l[1] / l[3], p.z - l[2] / l[3]}
                                 : Point{-l[0], -l[1], -l[2]};
    if (!(d.y < 0.0f))
    {
        return false;
    }
    const float t = (frame.floorY - p.y) / d.y;
    onFloor = {p.x + d.x * t, frame.floorY, p.z + d.z * t};
    return true;
}

// The piece's box (its own extent and the glow's, the flash's and the
// margin, under its placement), the box's shadow on the floor and its mirror
// image under the board top, in window pixels.
void FindReach(const ReachFrame& frame, float halfSize, CPieceLook& look)
{
    PixelBox box;
    bool inFront = true;
    for (int corner = 0; corner < 8; ++corner)
    {
        const Point local{(corner & 1) != 0 ? halfSize : -halfSize,
                          (corner & 2) != 0 ? halfSize : -halfSize,
                          (corner & 4) != 0 ? halfSize : -halfSize};
        const Point p = Transform(look.placement, local);
        Point shadow{};
        inFront = inFront && box.Add(frame, p) && box.Add(frame, {p.x, MirrorImageY(p.y), p.z});
        inFront = inFront && ShadowOnFloor(frame, p, shadow) && box.Add(frame, shadow);
    }
    look.reachesEverywhere = !inFront;
    look.reach = inFront ? box.Rect(frame.width, frame.height) : SceneRect{};
}

ReachFrame CurrentReachFrame(const CSceneView& view)
{
    ReachFrame frame;
    frame.width = view.width;
    frame.height = view.height;
    frame.floorY = FloorHeight();
    // The board turns by boardAngle about y: board = R(-angle) world.
    const float radians = view.boardAngle * 3.14159265f / 180.0f;
    const float c = std::cos(radians);
    const float s = std::sin(radians);
    const Matrix4 turn = TurnAboutY(view.boardAngle);
    const Matrix4 viewTurn = MultiplyMatrices(view.view, turn.data());
    const Matrix4 boardToClip = MultiplyMatrices(view.projection, viewTurn.data());
    std::copy(boardToClip.begin(), boardToClip.end(), frame.boardToClip);
    frame.light[0] = c * view.light[0] - s * view.light[2];
    frame.light[1] = view.light[1];
    frame.light[2] = s * view.light[0] + c * view.light[2];
    frame.light[3] = view.light[3];
    return frame;
}

CSceneView CurrentView(const CShownMatch& shown)
{
    CSceneView view;
    view.context = glContextGeneration;
    view.width = mainWindow->width;
    view.height = mainWindow->height;
    glGetFloatv(GL_PROJECTION_MATRIX, view.projection);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    camera->Apply();
    glGetFloatv(GL_MODELVIEW_MATRIX, view.view);
    view.boardAngle = shown.animation.BoardAngle();
    std::copy(std::begin(lightPosition), std::end(lightPosition), view.light);
    view.minFilter = settings.minFilter;
    view.magFilter = settings.magFilter;
    view.shaderMode = settings.shaderMode;
    view.programReady = ProgramModeReady();
    view.glExtensions = settings.glExtensions;
    view.shadows = settings.shadows;
    view.reflections = settings.reflections;
    view.mode = screen.mode;
    view.environment = environmentBox;
    // The move marks lie over the scene in play; they count as the view,
    // since they change only when a selection or a move does.
    // So do the fainter marks of the piece under the pointer.
    const bool marked = ShownMoveEnds(shown, view.marks);
    const bool hovered = HoverMoveEnds(shown, view.hoverMarks);
    if (screen.mode == Playing && settings.showMoves && (marked || hovered))
    {
        for (int square = 0; square < BoardSquares; ++square)
        {
            view.occupied[square] = shown.Match().NameAt(square) != EmptySquare;
        }
    }
    else
    {
        std::fill(std::begin(view.marks), std::end(view.marks), MoveEnd::None);
        std::fill(std::begin(view.hoverMarks), std::end(view.hoverMarks), MoveEnd::None);
    }
    // So do the threat marks; the key's flashing redraws the whole picture
    // twice a second while it is open.
    if (screen.mode == Playing)
    {
        view.threats = ShownThreats(shown.session);
        view.threatFlashLit = view.threats.keyOpen && ThreatFlashLit(frameTimer.now);
        view.suggested = SuggestionShown(&view.suggestion);
    }
    return view;
}

} // namespace

CSceneSnapshot TakeSceneSnapshot(const CShownMatch& shown)
{
    CSceneSnapshot snapshot;
    snapshot.valid = true;
    snapshot.view = CurrentView(shown);
    const ReachFrame frame = CurrentReachFrame(snapshot.view);
    const float glowSize = std::max(selectorModel.model.Extent(), RefusalFlashHalfSize);
    // The flash goes round the side to move's selected die.
    const CMatch& match = shown.Match();
    const int flashedSide = match.SideToMove();
    const int flashedIndex = match.Move().selected;
    const float flash = feedback.FlashStrength();
    int index = 0;
    for (int side = 0; side < 2; ++side)
    {
        for (int i = 0; i < PiecesPerSide; ++i)
        {
            CPieceLook& look = snapshot.pieces[index++];
            const CPiecePose pose = PoseOf(shown, side, i);
            look.hidden = PieceHidden(pose);
            if (look.hidden)
            {
                continue;
            }
            PiecePlacement(pose, look.placement);
            look.selected = pose.selected;
            look.selectorScroll = pose.selected ? shown.animation.SelectorScroll() : 0.0f;
            look.flash = side == flashedSide && i == flashedIndex ? std::max(flash, 0.0f) : 0.0f;
            const float halfSize =
                std::max({PieceModel(side, i).Extent(), glowSize, PieceHalfEdge}) + ReachMargin;
            FindReach(frame, halfSize, look);
        }
    }
    return snapshot;
}

bool ChangedRect(const CSceneSnapshot& shown, const CSceneSnapshot& now, SceneRect& rect)
{
    rect = SceneRect{};
    if (!shown.valid || !now.valid || !(shown.view == now.view))
    {
        return false;
    }
    int x0 = now.view.width;
    int y0 = now.view.height;
    int x1 = 0;
    int y1 = 0;
    const auto grow = [&](const CPieceLook& look)
    {
        if (look.hidden || look.reach.Empty())
        {
            return;
        }
        x0 = std::min(x0, look.reach.x);
        y0 = std::min(y0, look.reach.y);
        x1 = std::max(x1, look.reach.x + look.reach.width);
        y1 = std::max(y1, look.reach.y + look.reach.height);
    };
    for (int i = 0; i < ScenePieces; ++i)
    {
        const CPieceLook& before = shown.pieces[i];
        const CPieceLook& after = now.pieces[i];
        if (before == after)
        {
            continue;
        }
        if ((!before.hidden && before.reachesEverywhere) ||
            (!after.hidden && after.reachesEverywhere))
        {
            return false;
        }
        grow(before);
        grow(after);
    }
    if (x1 > x0 && y1 > y0)
    {
        rect = {x0, y0, x1 - x0, y1 - y0};
    }
    return true;
}
