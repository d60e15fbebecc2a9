// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/hud_layout.h"

#include "common/board_geometry.h"
#include "common/view_angle.h"

#include <algorithm>
#include <cmath>

namespace
{
// The camera's eye behind red's home row, where a game's view puts it; green's
// mirrors it and shows the same outline.
const Vec3 HomeViewEye = {-52.0f, 62.0f, 0.0f};
constexpr float BoardHalfLength = 4.0f * SquareSize;  // rows along x
constexpr float BoardHalfWidth = 4.5f * SquareSize;   // columns along z
constexpr float BoardSurfaceY = PieceCentreY - 2.75f; // where the pieces stand
constexpr float PieceTopY = PieceCentreY + 2.75f;     // the top of a standing die

constexpr int32_t PictureWidth = 300; // the panel pictures at scale 1
constexpr int32_t PictureHeight = 150;
constexpr int32_t PictureAvatarInset = 5;
constexpr int32_t PictureAvatarSize = 140;
constexpr int32_t Margin = 10; // from the window's edges
constexpr float MinimumScale = 0.3f;
constexpr float ScaleStep = 0.02f;

constexpr int32_t FullTextSize = 30;
constexpr int32_t SmallestTextSize = 16;
constexpr int32_t FullWinnerSize = 60;
constexpr int32_t SmallestWinnerSize = 32;
constexpr int32_t SmallestNameSize = 12;
constexpr float LineSpacing = 1.25f; // a line's height against its cell size
// The turn line moves under the panels when the room between them is less
// than this share of the window's width (1 / 3).
constexpr int32_t NarrowTurnAreaShare = 3;
// The chat panel: at most 300 pixels wide (a third of the window), at least
// 100 by 40 (the input line and one line of its 14-pixel font), tried in
// steps of 5.
constexpr int32_t ChatFullWidth = 300;
constexpr int32_t ChatSmallestWidth = 100;
constexpr int32_t ChatSmallestHeight = 40;
constexpr int32_t ChatStep = 5;

// Twice the signed area of the triangle o, a, b: the sign tells which way the path turns at a, and
// 0 means the three lie on one line. For (0,0), (1,0), (1,1) it is 1.
float Cross2(ScreenPoint o, ScreenPoint a, ScreenPoint b)
{
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// Projects along the interval [lo, hi] of the points on `axis`.
void Extent(const std::vector<ScreenPoint>& points, ScreenPoint axis, float* lo, float* hi)
{
    *lo = INFINITY;
    *hi = -INFINITY;
    for (const ScreenPoint& p : points)
    {
        const float d = p.x * axis.x + p.y * axis.y;
        *lo = std::min(*lo, d);
        *hi = std::max(*hi, d);
    }
}

HudRect Scaled(int32_t left, int32_t top, float scale, int32_t width, int32_t height)
{
    return {left, left + static_cast<int32_t>(std::lround(width * scale)), top,
            top + static_cast<int32_t>(std::lround(height * scale))};
}

// A panel and its avatar at `scale`, from the window's left or right edge.
void PlacePanel(int32_t windowWidth, float scale, bool right, HudRect* panel, HudRect* avatar)
{
    const int32_t panelWidth = static_cast<int32_t>(std::lround(PictureWidth * scale));
    // Both panels keep their outer top corner while they shrink, and the avatar sits at the outer
    // end. In an 800 pixel window at scale 1 the right panel spans 490 to 790 and its avatar 645
    // to 785; the left ones span 10 to 310 and 15 to 155.
    const int32_t left = right ? windowWidth - Margin - panelWidth : Margin;
    *panel = Scaled(left, Margin, scale, PictureWidth, PictureHeight);
    const int32_t inset = static_cast<int32_t>(std::lround(PictureAvatarInset * scale));
    const int32_t size = static_cast<int32_t>(std::lround(PictureAvatarSize * scale));
    *avatar = right ? HudRect{panel->right - inset - size, panel->right - inset, panel->top + inset,
                              panel->top + inset + size}
                    : HudRect{panel->left + inset, panel->left + inset + size, panel->top + inset,
                              panel->top + inset + size};
}

int32_t LineHeight(int32_t size)
{
    return static_cast<int32_t>(std::ceil(size * LineSpacing));
}
bool Intersect(const HudRect& a, const HudRect& b)
{
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// The largest chat panel at the left, under the red panel (and the turn line
// when that lies under the panels) and above the status lines, that misses
// the board: first as tall as the room allows and as wide as the panels,
// lower and then narrower until it clears the board.
HudRect PlaceChatArea(const HudLayout& layout, const std::vector<ScreenPoint>& outline,
                      int32_t width)
{
    const int32_t top = std::max(layout.redPanel.bottom, layout.turnArea.bottom) + Margin;
    const int32_t lowest = layout.statusArea.top - Margin;
    const int32_t widest = std::min(ChatFullWidth, width / 3);
    for (int32_t right = Margin + widest; right - Margin >= ChatSmallestWidth; right -= ChatStep)
    {
        for (int32_t bottom = lowest; bottom - top >= ChatSmallestHeight; bottom -= ChatStep)
        {
            const HudRect area = {Margin, right, top, bottom};
            if (!Overlaps(area, outline) && !Intersect(area, layout.turnArea) &&
                !Intersect(area, layout.statusArea))
            {
                return area;
            }
        }
    }
    return {};
}
} // namespace

// Andrew's monotone chain.
std::vector<ScreenPoint> ConvexHull(std::vector<ScreenPoint> points)
{
    std::sort(points.begin(), points.end(),
              [](ScreenPoint a, ScreenPoint b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    std::vector<ScreenPoint> hull(2 * points.size());
    size_t k = 0;
    for (size_t i = 0; i < points.size(); ++i)
    {
        // A point that makes no strict turn is dropped, so points along an edge and duplicates
        // don't stay as corners. This relies on the sort by x, then y.
        while (k >= 2 && Cross2(hull[k - 2], hull[k - 1], points[i]) <= 0.0f)
        {
            --k;
        }
        hull[k++] = points[i];
    }
    // The way back closes the other side of the hull. With t one above the first chain's length,
    // its pops can't remove points of that chain.
    for (size_t i = points.size() - 1, t = k + 1; i > 0; --i)
    {
        while (k >= t && Cross2(hull[k - 2], hull[k - 1], points[i - 1]) <= 0.0f)
        {
            --k;
        }
        hull[k++] = points[i - 1];
    }
    // The way back ends on the starting point again, so the last entry is a repeat: a square's
    // four corners give k = 5 and a hull of 4.
    hull.resize(k > 0 ? k - 1 : 0);
    return hull;
}

std::vector<ScreenPoint> BoardOutline(Vec3 eye, int32_t width, int32_t height)
{
    const Vec3 forward = Normalise(Vec3{0.0f, 0.0f, 0.0f} - eye);
    const Vec3 side = Normalise(Cross(forward, Vec3{0.0f, 1.0f, 0.0f}));
    const Vec3 up = Cross(side, forward);
    const float fieldOfView = static_cast<float>(ViewFieldOfViewDegrees(width, height));
    const float focal = 1.0f / std::tan(fieldOfView * 3.14159265f / 360.0f);
    const float aspect = static_cast<float>(width) / static_cast<float>(std::max(height, 1));
    std::vector<ScreenPoint> corners;
    for (float x : {-BoardHalfLength, BoardHalfLength})
    {
        for (float y : {BoardSurfaceY, PieceTopY})
        {
            for (float z : {-BoardHalfWidth, BoardHalfWidth})
            {
                const Vec3 d = Vec3{x, y, z} - eye;
                const float depth = Dot(d, forward);
                const float nx = focal / aspect * Dot(d, side) / depth;
                const float ny = focal * Dot(d, up) / depth;
                corners.push_back({(nx + 1.0f) * 0.5f * width, (1.0f - ny) * 0.5f * height});
            }
        }
    }
    return ConvexHull(corners);
}

bool Overlaps(const HudRect& rect, const std::vector<ScreenPoint>& outline)
{
    if (outline.empty() || rect.right <= rect.left || rect.bottom <= rect.top)
    {
        return false;
    }
    const std::vector<ScreenPoint> box = {
        {static_cast<float>(rect.left), static_cast<float>(rect.top)},
        {static_cast<float>(rect.right), static_cast<float>(rect.top)},
        {static_cast<float>(rect.right), static_cast<float>(rect.bottom)},
        {static_cast<float>(rect.left), static_cast<float>(rect.bottom)}};
    // Separating axes: the rectangle's two and each edge normal of the outline.
    std::vector<ScreenPoint> axes = {{1.0f, 0.0f}, {0.0f, 1.0f}};
    for (size_t i = 0; i < outline.size(); ++i)
    {
        const ScreenPoint a = outline[i];
        const ScreenPoint b = outline[(i + 1) % outline.size()];
        // The edge turned by a right angle. Its length doesn't matter, since both shapes are
        // measured on the same axis.
        axes.push_back({b.y - a.y, a.x - b.x});
    }
    for (const ScreenPoint& axis : axes)
    {
        float boxLo = 0.0f;
        float boxHi = 0.0f;
        float outLo = 0.0f;
        float outHi = 0.0f;
        Extent(box, axis, &boxLo, &boxHi);
        Extent(outline, axis, &outLo, &outHi);
        // One axis with a gap proves the shapes apart; finding none proves an overlap only because
        // both are convex.
        if (boxHi <= outLo || outHi <= boxLo)
        {
            return false;
        }
    }
    return true;
}

HudLayout ComputeHudLayout(int32_t width, int32_t height)
{
    HudLayout layout;
    const std::vector<ScreenPoint> outline = BoardOutline(HomeViewEye, width, height);
    // The panels shrink until they clear the board; the two sides' panels
    // mirror each other, as does the outline.
    float scale = 1.0f;
    while (scale > MinimumScale)
    {
        PlacePanel(width, scale, false, &layout.redPanel, &layout.redAvatar);
        PlacePanel(width, scale, true, &layout.greenPanel, &layout.greenAvatar);
        if (!Overlaps(layout.redPanel, outline) && !Overlaps(layout.greenPanel, outline))
        {
            break;
        }
        scale -= ScaleStep;
    }
    layout.panelScale = scale;

    const float windowScale = std::min(width / 800.0f, height / 600.0f);
    layout.textSize = std::clamp(static_cast<int32_t>(FullTextSize * windowScale), SmallestTextSize,
                                 FullTextSize);
    layout.winnerSize = std::clamp(static_cast<int32_t>(FullWinnerSize * windowScale),
                                   SmallestWinnerSize, FullWinnerSize);
    layout.nameSize =
        std::clamp(static_cast<int32_t>(FullTextSize * scale), SmallestNameSize, FullTextSize);

    // The status lines must fit between the board's near edge and the
    // window's bottom edge.
    float outlineBottom = 0.0f;
    for (const ScreenPoint& p : outline)
    {
        outlineBottom = std::max(outlineBottom, p.y);
    }
    const float below = static_cast<float>(height - Margin) - std::ceil(outlineBottom) - 1.0f;
    const int32_t fitting = static_cast<int32_t>(below / (MaxStatusLines * LineSpacing));
    layout.textSize = std::max(std::min(layout.textSize, fitting), SmallestNameSize);
    const int32_t line = LineHeight(layout.textSize);
    layout.turnArea = {layout.redPanel.right + Margin, layout.greenPanel.left - Margin, Margin,
                       Margin + line};
    // In a narrow window the panels leave little between them; where there
    // is room under them above the board, the turn line goes there, across
    // the window, rather than in a size too small to read.
    float outlineTop = static_cast<float>(height);
    for (const ScreenPoint& p : outline)
    {
        outlineTop = std::min(outlineTop, p.y);
    }
    const int32_t underPanels = layout.redPanel.bottom + Margin;
    if (layout.turnArea.right - layout.turnArea.left < width / NarrowTurnAreaShare &&
        static_cast<float>(underPanels + line) < std::floor(outlineTop))
    {
        layout.turnArea = {Margin, width - Margin, underPanels, underPanels + line};
    }
    // The status lines stack upward from the bottom edge, below the board.
    layout.statusArea = {Margin, width - Margin, height - Margin - MaxStatusLines * line,
                         height - Margin};
    layout.chatArea = PlaceChatArea(layout, outline, width);
    return layout;
}
