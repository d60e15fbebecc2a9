// SPDX-License-Identifier: GPL-3.0-or-later
#include "noise.h"
#include "shapes.h"
#include "ui_art.h"

#include <algorithm>
#include <cmath>

namespace
{
// Paints a character portrait on a square canvas, layer by layer from back to front. Each shape is
// a distance function, negative inside, paired with a colour function, and both go to PaintField.
// PortraitPicture picks the palette and fixes the order of background, body, face and hair; later
// layers cover earlier ones, so moving a call changes what stays visible.
constexpr int kSize = 256;

// The palette of one portrait. LookOf fills it by position, so the order of the fields must match
// its two initialiser lists.
struct Look
{
    Rgba backInner, backOuter;
    Rgba skin, skinShadow;
    Rgba hair;
    Rgba robe, robeTrim;
    Rgba iris;
    bool beard;
};

// Tolvane has his own palette; any other value gets the second one.
Look LookOf(Portrait who)
{
    if (who == Portrait::Tolvane)
        return {FromBytes(40, 90, 110),  FromBytes(8, 20, 34),     FromBytes(226, 180, 150),
                FromBytes(150, 98, 84),  FromBytes(222, 222, 226), FromBytes(36, 52, 120),
                FromBytes(210, 170, 80), FromBytes(60, 110, 170),  true};
    return {FromBytes(170, 90, 40),   FromBytes(40, 12, 8),   FromBytes(200, 140, 100),
            FromBytes(120, 70, 50),   FromBytes(150, 50, 20), FromBytes(40, 100, 50),
            FromBytes(190, 190, 200), FromBytes(70, 120, 40), false};
}

// Lambert shading of an ellipsoid seen face-on, lit from the upper left.
float EllipsoidLight(float x, float y, float cx, float cy, float rx, float ry)
{
    // Offsets are scaled so that the rim lies at length 1. Outside the ellipse the root would be
    // of a negative number, so max holds nz at 0 there.
    const float nx = (x - cx) / rx, ny = (y - cy) / ry;
    const float nz = std::sqrt(std::max(0.0f, 1 - nx * nx - ny * ny));
    // Image y grows downwards, so the negative weights brighten the upper left. The centre gives
    // 0.8, the left rim 0.4, and the right rim -0.4, which is clamped to 0.
    return Clamp01(-0.4f * nx - 0.45f * ny + 0.8f * nz);
}

// Outline and shading use the same ellipse, so the light follows the shape; `dark` shows in full
// where the light is 0.
void PaintEllipse(CCanvas& c, float cx, float cy, float rx, float ry, Rgba lit, Rgba dark)
{
    PaintField(
        c, [=](float x, float y) { return EllipseDistance(x, y, cx, cy, rx, ry); },
        [=](float x, float y) { return Mix(dark, lit, EllipsoidLight(x, y, cx, cy, rx, ry)); });
}

void PaintFlat(CCanvas& c, const std::function<float(float, float)>& d, Rgba colour)
{
    PaintField(c, d, [=](float, float) { return colour; });
}

void PaintBackground(CCanvas& c, const Look& look)
{
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x)
        {
            // The glow is centred above and left of the middle. The far corner (255, 255) is about
            // 226 pixels away, giving 1.03, hence the clamp when mixing.
            const float r = std::hypot(x - 100.0f, y - 90.0f) / 220;
            const float n = Fbm3(x / 40.0f, y / 40.0f, 0, 4, 151);
            // The noise lies between 0 and 1, so brightness varies from 0.85 to 1.15 of the
            // gradient.
            c.At(x, y) = Scale(Mix(look.backInner, look.backOuter, Clamp01(r)), 0.85f + 0.3f * n);
        }
}

void PaintBody(CCanvas& c, const Look& look)
{
    // The centre lies below the 256-pixel canvas, so only the top of the ellipse, from y = 196
    // down, shows as shoulders.
    PaintEllipse(c, 128, 300, 124, 104, look.robe, Scale(look.robe, 0.35f));
    PaintFlat(
        c,
        [](float x, float y)
        { return std::fabs(EllipseDistance(x, y, 128, 300, 124, 104) + 70) - 5; },
        look.robeTrim);
    // The neck goes over the robe, and the face later covers its top. Its skin share falls from
    // 0.9 in the middle to 0.25 at 26 pixels to either side.
    PaintField(
        c, [](float x, float y) { return RoundedBoxDistance(x, y, 128, 200, 26, 36, 10); },
        [&](float x, float)
        { return Mix(look.skinShadow, look.skin, Clamp01(0.9f - std::fabs(x - 128) / 40)); });
}

void PaintEyes(CCanvas& c, const Look& look, float eyeY, float browLift)
{
    // The eyes sit 24 pixels either side of x = 128. White, iris, pupil and highlight are painted
    // from large to small, each on top of the last.
    for (const float ex : {104.0f, 152.0f})
    {
        PaintFlat(
            c, [=](float x, float y) { return EllipseDistance(x, y, ex, eyeY, 12, 6.5f); },
            FromBytes(245, 240, 232));
        PaintFlat(
            c, [=](float x, float y) { return std::hypot(x - ex, y - eyeY) - 5.5f; }, look.iris);
        PaintFlat(
            c, [=](float x, float y) { return std::hypot(x - ex, y - eyeY) - 2.6f; },
            FromBytes(10, 8, 8));
        // The highlight sits 2 pixels up and left of the pupil's centre, matching the light in
        // EllipsoidLight.
        PaintFlat(
            c, [=](float x, float y) { return std::hypot(x - ex + 2, y - eyeY + 2) - 1.3f; },
            FromBytes(255, 255, 255));
        // Upper lid line and brow.
        PaintFlat(
            c,
            [=](float x, float y)
            {
                // fabs turns the ellipse into an outline. Below eyeY the added 3 lifts even the
                // line's middle from -1.1 to 1.9, outside the shape, so only the upper lid is
                // drawn.
                return std::fabs(EllipseDistance(x, y, ex, eyeY + 1, 13, 7.5f)) - 1.1f +
                       (y > eyeY ? 3.0f : 0.0f);
            },
            Scale(look.skinShadow, 0.5f));
        // Smaller y is higher, so browLift raises the brow; the smiling face passes 2.
        const float by = eyeY - 15 - browLift;
        PaintFlat(
            c,
            [=](float x, float y)
            {
                return SegmentDistance(x, y, ex - 14, by + 3, ex + 13,
                                       by - (ex < 128 ? 1.0f : -1.0f) * 2) -
                       3.2f;
            },
            Scale(look.hair, 0.8f));
    }
}

void PaintFace(CCanvas& c, const Look& look, bool smile)
{
    const float cx = 128, cy = 122;
    // The ears come before the head, whose ellipse spans x from 68 to 188 and so hides their inner
    // halves.
    for (const float ex : {68.0f, 188.0f})
        PaintEllipse(c, ex, cy + 4, 10, 18, look.skin, look.skinShadow);
    PaintEllipse(c, cx, cy, 60, 74, look.skin, look.skinShadow);
    // The cheeks use a low alpha to tint the shaded skin instead of replacing it.
    PaintFlat(
        c, [](float x, float y) { return EllipseDistance(x, y, 102, 145, 14, 9); },
        Rgba{0.85f, 0.35f, 0.35f, 0.25f});
    PaintFlat(
        c, [](float x, float y) { return EllipseDistance(x, y, 154, 145, 14, 9); },
        Rgba{0.85f, 0.35f, 0.35f, 0.25f});
    PaintEyes(c, look, 114, smile ? 2.0f : 0.0f);
    // Nose: a shadow on its right side and a light ridge.
    PaintFlat(
        c, [](float x, float y) { return SegmentDistance(x, y, 132, 118, 136, 146) - 2.5f; },
        Rgba{0.35f, 0.18f, 0.14f, 0.35f});
    PaintFlat(
        c, [](float x, float y) { return SegmentDistance(x, y, 127, 118, 129, 142) - 2.0f; },
        Rgba{1, 0.9f, 0.8f, 0.3f});
    PaintFlat(
        c, [](float x, float y) { return EllipseDistance(x, y, 129, 149, 11, 5); },
        Rgba{0.4f, 0.2f, 0.16f, 0.4f});
    const float mouthY = 166;
    PaintFlat(
        c,
        [=](float x, float y)
        {
            const float bend = smile ? 0.012f : 0.004f;
            // The sign decides the expression. 20 pixels from the middle, a smile puts the corners
            // at 166 - 4.8 = 161.2, higher than the centre; otherwise they drop to 167.6.
            const float curve = mouthY + bend * (x - cx) * (x - cx) * (smile ? -1.0f : 1.0f);
            // max intersects two shapes: a band 2.2 pixels either side of the curve, and the 20
            // pixels to each side of the middle.
            return std::max(std::fabs(y - curve) - 2.2f, std::fabs(x - cx) - 20);
        },
        FromBytes(120, 40, 40));
}

void PaintTolvaneHair(CCanvas& c, const Look& look)
{
    // Hood behind the head, then beard and moustache over the chin.
    PaintField(
        c,
        [](float x, float y)
        {
            // max with a negated distance cuts the second ellipse out of the first. The hood is
            // painted after the face, so this opening, slightly larger than the head, is what
            // leaves the face visible.
            return std::max(EllipseDistance(x, y, 128, 120, 88, 110),
                            -EllipseDistance(x, y, 128, 128, 62, 84));
        },
        [&](float x, float y) {
            return Mix(Scale(look.robe, 0.3f), look.robe, EllipsoidLight(x, y, 128, 120, 88, 110));
        });
    // The 150 - y term cuts the beard's ellipse off above y = 150, keeping it clear of the eyes.
    PaintField(
        c,
        [](float x, float y) { return std::max(EllipseDistance(x, y, 128, 186, 58, 62), 150 - y); },
        [&](float x, float y)
        {
            // x is scaled far more than y, so noise cells are 4 pixels wide and about 33 high,
            // which reads as vertical strands.
            const float strands = Noise3(x * 0.25f, y * 0.03f, 2, 157);
            return Scale(
                Mix(Scale(look.hair, 0.6f), look.hair, EllipsoidLight(x, y, 128, 186, 58, 62)),
                0.8f + 0.3f * strands);
        });
    PaintField(
        c,
        [](float x, float y)
        {
            return std::max(EllipseDistance(x, y, 128, 160, 34, 11),
                            -EllipseDistance(x, y, 128, 168, 14, 4));
        },
        [&](float, float) { return look.hair; });
    // The beard has covered the mouth from PaintFace, so this one is painted over it.
    PaintFlat(
        c, [](float x, float y) { return EllipseDistance(x, y, 128, 170, 16, 5); },
        FromBytes(70, 30, 30));
}

void PaintQuirroHair(CCanvas& c, const Look& look)
{
    PaintField(
        c,
        [](float x, float y)
        {
            // The second term is the hairline, a parabola with hair kept above it: y = 96 in the
            // middle, and 96 + 0.008 * 2500 = 116 at 50 pixels to the side.
            return std::max(EllipseDistance(x, y, 128, 88, 66, 50),
                            y - 96 - 0.02f * (x - 128) * (x - 128) * 0.4f);
        },
        [&](float x, float y)
        {
            const float strands = Noise3(x * 0.2f, y * 0.06f, 5, 163);
            return Scale(
                Mix(Scale(look.hair, 0.5f), look.hair, EllipsoidLight(x, y, 128, 88, 66, 50)),
                0.75f + 0.4f * strands);
        });
    for (const float sx : {70.0f, 186.0f})
        PaintFlat(
            c, [=](float x, float y) { return RoundedBoxDistance(x, y, sx, 112, 6, 20, 5); },
            Scale(look.hair, 0.7f));
    // A jaunty beret with a feather.
    PaintField(
        c, [](float x, float y) { return EllipseDistance(x, y, 116, 58, 74, 24); },
        [&](float x, float y)
        {
            return Mix(Scale(look.robe, 0.4f), Scale(look.robe, 1.3f),
                       EllipsoidLight(x, y, 116, 58, 74, 24));
        });
    // The feather is one segment painted twice, a wide pale vane and then a thin darker quill
    // along its middle.
    PaintFlat(
        c, [](float x, float y) { return SegmentDistance(x, y, 170, 50, 222, 10) - 4; },
        FromBytes(230, 220, 200));
    PaintFlat(
        c, [](float x, float y) { return SegmentDistance(x, y, 170, 50, 222, 10) - 1; },
        FromBytes(150, 140, 120));
    for (int i = 0; i < 14; ++i)
    {
        // Freckles fall within x 100 to 156 and y 132 to 150. The hash's second argument separates
        // the two coordinates, and the fixed seed puts them in the same places each time.
        const float fx = 100 + Hash01(i, 0, 0, 167) * 56, fy = 132 + Hash01(i, 1, 0, 167) * 18;
        PaintFlat(
            c, [=](float x, float y) { return std::hypot(x - fx, y - fy) - 1.3f; },
            Rgba{0.5f, 0.25f, 0.12f, 0.5f});
    }
}
} // namespace

CCanvas PortraitPicture(Portrait who)
{
    const Look look = LookOf(who);
    CCanvas c(kSize, kSize);
    PaintBackground(c, look);
    // A dark lining laid down before body and face, so the gap between the hood's opening and the
    // head shows shadow, not background.
    if (who == Portrait::Tolvane)
        PaintField(
            c, [](float x, float y) { return EllipseDistance(x, y, 128, 124, 88, 110); },
            [&](float, float) { return Scale(look.robe, 0.25f); });
    PaintBody(c, look);
    PaintFace(c, look, who == Portrait::Quirro);
    if (who == Portrait::Tolvane)
        PaintTolvaneHair(c, look);
    else
        PaintQuirroHair(c, look);
    return c;
}
