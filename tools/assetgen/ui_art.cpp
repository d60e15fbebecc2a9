// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui_art.h"

#include "noise.h"
#include "shapes.h"
#include "sky.h"
#include "text.h"

#include <algorithm>
#include <cmath>

namespace
{
// Draws the overlay pictures from formulas: a function makes a canvas, lays shapes on it from back
// to front and returns it. Most shapes go through PaintField, which takes two functions of the
// texel position: a distance, negative inside the shape, and the colour there. Later shapes cover
// earlier ones, so the order of the calls is part of the picture. The gold and gem helpers give
// frames and crests one look, and the functions share only constants. Positions are in texels with
// y growing downwards.
constexpr float kPanelScale = 512.0f / 300.0f; // texels per window pixel of panels and menus

const Rgba kGoldLight = FromBytes(255, 226, 140);
const Rgba kGoldDark = FromBytes(150, 96, 30);
const Rgba kInk = FromBytes(12, 8, 6);

// Runs from light gold at top to dark gold at bottom, and holds the end colours beyond them. The
// span counts as at least 1, so a flat or reversed range cannot divide by zero. Gold(80, 78, 82)
// is the even mix.
Rgba Gold(float py, float top, float bottom)
{
    const float t = Clamp01((py - top) / std::max(1.0f, bottom - top));
    return Mix(kGoldLight, kGoldDark, t);
}

// A bevelled gold ring between two rounded boxes.
void PaintGoldRing(CCanvas& c, float cx, float cy, float halfW, float halfH, float radius,
                   float width)
{
    PaintField(
        c,
        [=](float x, float y)
        {
            const float d = RoundedBoxDistance(x, y, cx, cy, halfW, halfH, radius);
            // Folds the box distance about the middle of the band, so the ring lies wholly inside
            // the given box. With width 6, distances 0 and -6 both give 0, the two edges, and -3
            // gives -3, the deepest point.
            return std::fabs(d + width * 0.5f) - width * 0.5f;
        },
        [=](float x, float y)
        {
            const float d = -RoundedBoxDistance(x, y, cx, cy, halfW, halfH, radius) / width;
            // d runs from 0 at the outer edge to 1 at the inner, so brightness rises from 0.75 to
            // 1.25 at the middle and falls back, which looks rounded.
            const float bevel = 0.75f + 0.5f * std::sin(d * 3.14159f);
            return Scale(Gold(y, cy - halfH, cy + halfH), bevel);
        });
}

void PaintGem(CCanvas& c, float cx, float cy, float r, Rgba deep, Rgba light)
{
    // The sum of the two offsets makes a diamond with its points r from the centre. The gold one
    // is 1.15 times larger and painted first, so only its rim shows: for r = 40 it reaches 46.
    PaintField(
        c, [=](float x, float y) { return (std::fabs(x - cx) + std::fabs(y - cy)) - r * 1.15f; },
        [=](float, float y) { return Gold(y, cy - r, cy + r); });
    PaintField(
        c, [=](float x, float y) { return (std::fabs(x - cx) + std::fabs(y - cy)) - r; },
        [=](float x, float y)
        {
            // Upper left and lower right quarters are darkened, the other two brightened, so the
            // diamond looks cut into four faces.
            const float facet = (x < cx) == (y < cy) ? 0.8f : 1.1f;
            const float t = Clamp01((std::hypot(x - cx + r * 0.3f, y - cy + r * 0.3f)) / r);
            return Scale(Mix(light, deep, t), facet);
        });
    PaintField(
        c,
        [=](float x, float y)
        { return EllipseDistance(x, y, cx - r * 0.3f, cy - r * 0.35f, r * 0.16f, r * 0.1f); },
        [](float, float) {
            return Rgba{1, 1, 1, 0.85f};
        });
}

CCanvas Mirrored(const CCanvas& in)
{
    // The result needs its own canvas: flipping in place would overwrite columns still to be read.
    // At width 512, column 0 comes from column 511.
    CCanvas out(in.Width(), in.Height());
    for (int y = 0; y < in.Height(); ++y)
        for (int x = 0; x < in.Width(); ++x)
            out.At(x, y) = in.At(in.Width() - 1 - x, y);
    return out;
}
} // namespace

CCanvas HudFrame(Side side)
{
    const int w = 512, h = 256;
    CCanvas c(w, h, {0, 0, 0, 0});
    const Rgba tint = side == Side::Red ? FromBytes(70, 10, 16) : FromBytes(10, 56, 30);
    const Rgba deep = side == Side::Red ? FromBytes(120, 0, 14) : FromBytes(0, 90, 40);
    const Rgba light = side == Side::Red ? FromBytes(255, 90, 100) : FromBytes(120, 255, 160);
    // Panel body (painted for the red layout, mirrored for green).
    PaintField(
        c,
        [=](float x, float y)
        { return RoundedBoxDistance(x, y, w / 2.0f, h / 2.0f, w / 2.0f - 3, h / 2.0f - 3, 22); },
        [=](float x, float y)
        {
            // The weights add up to 1.1 at the bottom right corner, hence the clamp. Alpha is set
            // after the mix, so the whole body is equally see-through.
            Rgba body = Mix(tint, FromBytes(14, 10, 14), Clamp01(x / w * 0.8f + y / h * 0.3f));
            body.a = 0.78f;
            (void)y;
            return body;
        });
    PaintGoldRing(c, w / 2.0f, h / 2.0f, w / 2.0f - 3, h / 2.0f - 3, 22, 6);
    // Name plate behind the name (window rows 100 to 140 of the panel).
    const float plateTop = 100 * kPanelScale, plateBottom = 142 * kPanelScale;
    PaintField(
        c,
        [=](float x, float y)
        {
            return RoundedBoxDistance(x, y, 384, (plateTop + plateBottom) / 2, 116,
                                      (plateBottom - plateTop) / 2, 10);
        },
        [](float, float) {
            return Rgba{0.02f, 0.02f, 0.03f, 0.7f};
        });
    for (const float ly : {plateTop - 4, plateBottom + 4})
        PaintField(
            c, [=](float x, float y) { return SegmentDistance(x, y, 282, ly, 486, ly) - 1.2f; },
            [=](float, float y) { return Gold(y, ly - 2, ly + 2); });
    // Crest: the side's gem with gold filigree.
    PaintField(
        c, [](float x, float y) { return SegmentDistance(x, y, 282, 80, 486, 80) - 1.5f; },
        [](float, float y) { return Gold(y, 78, 82); });
    for (const float dx : {-1.0f, 1.0f})
        PaintField(
            c,
            [=](float x, float y)
            { return std::fabs(std::hypot(x - (384 + dx * 70), y - 80) - 18) - 1.5f; },
            [](float, float y) { return Gold(y, 60, 100); });
    // Painted after the line and the two circles, so the gem hides the middle of the line. Its
    // gold rim spans x 338 to 430, just clear of the circles, which end at 332 and begin again at
    // 436.
    PaintGem(c, 384, 80, 40, deep, light);
    // Opening over the avatar (window pixels 5..145 of the panel) and its frame.
    const float a0 = 5 * kPanelScale, a1 = 145 * kPanelScale, ac = (a0 + a1) / 2,
                ah = (a1 - a0) / 2;
    // The ring's inner edge lies at ah - 1 from the centre, while the opening below is cut at ah +
    // 1. The cut thus takes 2 texels of the ring and leaves no strip of panel body inside it.
    PaintGoldRing(c, ac, ac, ah + 9, ah + 9, 16, 10);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            // Must come after the body and the ring, as it scales down the alpha they left.
            // Coverage softens the rim of the opening, and sampling at + 0.5 measures from the
            // texel's centre.
            const float d = RoundedBoxDistance(x + 0.5f, y + 0.5f, ac, ac, ah + 1, ah + 1, 8);
            c.At(x, y).a *= 1 - Coverage(d);
        }
    // Mirroring last lets the layout above use one set of coordinates. It also flips the gem's
    // shading, so the green highlight sits at the upper right.
    return side == Side::Red ? c : Mirrored(c);
}

CCanvas MenuPanel(const std::string& fontFile, const std::vector<std::string>& labels)
{
    const int size = 512;
    CCanvas c(size, size, {0, 0, 0, 0});
    PaintField(
        c, [=](float x, float y) { return RoundedBoxDistance(x, y, 256, 256, 250, 250, 36); },
        [](float x, float y)
        {
            const float r = std::hypot(x - 256, y - 200) / 360;
            Rgba body = Mix(FromBytes(46, 30, 52), FromBytes(10, 8, 16), Clamp01(r));
            body.a = 0.86f;
            return body;
        });
    PaintGoldRing(c, 256, 256, 250, 250, 36, 8);
    PaintGoldRing(c, 256, 256, 232, 232, 26, 2.5f);
    for (const float oy : {52.0f, 460.0f})
    {
        PaintField(
            c, [=](float x, float y) { return SegmentDistance(x, y, 150, oy, 362, oy) - 1.2f; },
            [=](float, float y) { return Gold(y, oy - 2, oy + 2); });
        PaintGem(c, 256, oy, 11, FromBytes(60, 20, 90), FromBytes(200, 150, 255));
    }
    const int count = static_cast<int>(labels.size());
    // As the menu places its arrow (ui/menu.cpp, CMenu::ArrowTop).
    const int step = count > 3 ? 56 : 75;
    for (int i = 0; i < count; ++i)
    {
        // Spreads the labels evenly about the middle, 150, in window pixels and then scales to
        // texels. Three labels give 75, 150 and 225, or 128, 256 and 384 texels; four give 66,
        // 122, 178 and 234. The step must stay equal to the menu's, or the arrow will point beside
        // the labels.
        const float centre =
            static_cast<float>(150 + ((2 * i - (count - 1)) * step) / 2) * kPanelScale;
        if (i > 0)
        {
            // Half a step above this label is midway to the one before; the first label has none
            // before it and gets no line.
            const float sy = centre - 0.5f * static_cast<float>(step) * kPanelScale;
            PaintField(
                c, [=](float x, float y) { return SegmentDistance(x, y, 120, sy, 440, sy) - 0.6f; },
                [](float, float) {
                    return Rgba{0.9f, 0.75f, 0.4f, 0.35f};
                });
        }
        // A label longer than the panel's inner width (some languages') is
        // set smaller until it fits inside the inner gold ring.
        const int left = static_cast<int>(100 * kPanelScale) + 4;
        const int room = size - 44 - left;
        int pixels = count > 3 ? 42 : 50;
        TextMask mask = RenderText(fontFile, pixels, labels[i], 6);
        // Both starting sizes are even, so steps of 2 end exactly at 24. A label still too wide
        // there is drawn at 24 and runs past the room of 294 texels.
        while (mask.width > room && pixels > 24)
        {
            pixels -= 2;
            mask = RenderText(fontFile, pixels, labels[i], 6);
        }
        const int baseline = static_cast<int>(centre + 16);
        PaintLabel(c, mask, left, baseline, kGoldLight, FromBytes(214, 150, 52), kInk);
    }
    return c;
}

CCanvas MenuBackground(const std::string& fontFile)
{
    const int size = 1024;
    CCanvas c(size, size);
    const float fwd[3] = {0.78f, 0.16f, 0.62f};
    const float right[3] = {-0.62f, 0.0f, 0.78f};
    const float up[3] = {-0.1f, 0.99f, -0.08f};
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
        {
            const float sx = (x + 0.5f) / size * 2 - 1, sy = 1 - (y + 0.5f) / size * 2;
            // Builds the view direction through this pixel from the three axes. The factors 0.9
            // and 0.675 stand 4 to 3, so a wide view is squeezed into the square picture. The
            // direction is not brought to unit length here.
            const float d[3] = {fwd[0] + sx * 0.9f * right[0] + sy * 0.675f * up[0],
                                fwd[1] + sx * 0.9f * right[1] + sy * 0.675f * up[1],
                                fwd[2] + sx * 0.9f * right[2] + sy * 0.675f * up[2]};
            Rgba sky = SkyColour(d[0], d[1], d[2]);
            // Full brightness up to 0.5 from the centre, then darker outwards: about 0.73 at the
            // middle of the left and right edges and 0.49 in the corners.
            const float vignette = 1 - 0.55f * SmoothStep(0.5f, 1.5f, std::hypot(sx, sy * 0.9f));
            c.At(x, y) = Scale(sky, vignette);
        }
    const TextMask title = RenderText(fontFile, 150, "Valdoran", 10);
    PaintLabel(c, title, (size - title.width) / 2, 175, FromBytes(255, 236, 170),
               FromBytes(200, 130, 40), FromBytes(30, 14, 10));
    return c;
}

CCanvas MenuArrow()
{
    const int size = 64;
    CCanvas c(size, size, {0, 0, 0, 0});
    // Drawn 40 x 30: the picture is squeezed vertically by 0.75 on screen.
    const auto dart = [](float x, float y)
    {
        const float cy = 32, tipX = 60, backX = 6, notchX = 20, half = 28;
        const float t = (x - backX) / (tipX - backX);
        // The half height shrinks from 28 at the back to 0 at the tip.
        const float edge = std::fabs(y - cy) - half * (1 - t);
        const float notch = (x - notchX) + std::fabs(y - cy) * (notchX - backX) / half;
        // The largest term wins: inside the triangle, right of the back, and outside the notch cut
        // into it. At (10, 32) the notch gives 10, so the point is outside; at (40, 32) the edge
        // gives about -10.4, inside. The factor 0.8 offsets the slanted terms growing faster than
        // true distance.
        return std::max(std::max(edge, backX - x), -notch) * 0.8f;
    };
    // The same shape grown by 2.5 goes down first, leaving a dark rim round the gold one.
    PaintField(
        c, [&](float x, float y) { return dart(x, y) - 2.5f; },
        [](float, float) {
            return Rgba{0.05f, 0.03f, 0.02f, 0.9f};
        });
    PaintField(c, dart,
               [](float x, float y)
               {
                   return Mix(y < 32 ? kGoldLight : FromBytes(230, 170, 60), kGoldDark,
                              Clamp01((y - 10) / 50 + (60 - x) / 200));
               });
    return c;
}

CCanvas ProgramIcon(int size, IconBackground background)
{
    // Drawn on a 32-unit grid scaled to the size.
    const float k = size / 32.0f;
    CCanvas c(size, size, background == IconBackground::Square ? Rgba{} : Rgba{0, 0, 0, 0});
    if (background == IconBackground::Square)
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x)
                c.At(x, y) =
                    Mix(FromBytes(60, 40, 110), FromBytes(14, 10, 30), (x + y) / (2.0f * size - 2));
    // Every measure of the die is multiplied by k, so it keeps its proportions: it spans 3 to 29
    // at size 32 and 6 to 58 at size 64.
    PaintField(
        c,
        [k](float x, float y)
        { return RoundedBoxDistance(x, y, 16 * k, 16 * k, 13 * k, 13 * k, 4 * k); },
        [k](float x, float y)
        { return Mix(FromBytes(252, 246, 228), FromBytes(200, 186, 156), (x + y) / (64 * k)); });
    const float pips[5][2] = {{9, 9}, {23, 9}, {16, 16}, {9, 23}, {23, 23}};
    for (const auto& p : pips)
        PaintField(
            c, [&](float x, float y) { return std::hypot(x - p[0] * k, y - p[1] * k) - 2.8f * k; },
            [](float, float) { return FromBytes(176, 16, 26); });
    return c;
}

CCanvas RemotePicture()
{
    const int size = 256;
    CCanvas c(size, size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
        {
            const float r = std::hypot(x - 128.0f, y - 128.0f) / 181;
            c.At(x, y) = Mix(FromBytes(28, 40, 70), FromBytes(6, 8, 16), r);
        }
    const float cx = 128, cy = 128, R = 88;
    PaintField(
        c, [=](float x, float y) { return std::hypot(x - cx, y - cy) - R; },
        [=](float x, float y)
        {
            const float nx = (x - cx) / R, ny = (y - cy) / R;
            // Height of the unit sphere above this point. The max keeps the root defined for
            // points just outside the disc.
            const float nz = std::sqrt(std::max(0.0f, 1 - nx * nx - ny * ny));
            // Dot product with a unit vector pointing up, left and towards the viewer; the globe's
            // centre gets 0.74.
            const float lit = Clamp01(-0.45f * nx - 0.5f * ny + 0.74f * nz);
            // The divisor falls from 1.6 at the centre to 0.6 at the rim, which crowds the land
            // sideways there as on a turning surface.
            const float land = Fbm3(nx * 3 / (nz + 0.6f), ny * 3, 1, 5, 131);
            Rgba sea = Mix(FromBytes(10, 40, 90), FromBytes(40, 120, 200), lit);
            Rgba ground = Mix(FromBytes(30, 70, 40), FromBytes(110, 170, 90), lit);
            Rgba col = land > 0.55f ? ground : sea;
            // Meridians and parallels of a grid on the globe.
            const float lon = std::atan2(nx, nz) * 6 / 3.14159f, lat = std::asin(ny) * 6 / 3.14159f;
            // One unit of lon and lat is 30 degrees, so whole numbers are grid lines and this is
            // the distance to the nearest.
            const float grid =
                std::min(std::fabs(lon - std::round(lon)), std::fabs(lat - std::round(lat)));
            return Mix(col, FromBytes(160, 230, 255), (1 - SmoothStep(0.02f, 0.06f, grid)) * 0.6f);
        });
    const float nodes[3][2] = {{70, 96}, {190, 110}, {130, 200}};
    for (int i = 0; i < 3; ++i)
    {
        const auto& a = nodes[i];
        // The remainder joins the last node back to the first, closing the triangle.
        const auto& b = nodes[(i + 1) % 3];
        PaintField(
            c,
            [&](float x, float y) { return SegmentDistance(x, y, a[0], a[1], b[0], b[1]) - 2.0f; },
            [](float, float) {
                return Rgba{1.0f, 0.85f, 0.4f, 0.9f};
            });
    }
    for (const auto& n : nodes)
    {
        // The glow fades from alpha 0.35 to 0 at radius 14. Glow and dot follow the links to cover
        // their ends.
        PaintField(
            c, [&](float x, float y) { return std::hypot(x - n[0], y - n[1]) - 14; },
            [&](float x, float y) {
                return Rgba{1, 0.8f, 0.3f,
                            0.35f * Clamp01(1 - std::hypot(x - n[0], y - n[1]) / 14)};
            });
        PaintField(
            c, [&](float x, float y) { return std::hypot(x - n[0], y - n[1]) - 6; },
            [](float, float) { return FromBytes(255, 240, 190); });
    }
    return c;
}
