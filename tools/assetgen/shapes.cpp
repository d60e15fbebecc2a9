// SPDX-License-Identifier: GPL-3.0-or-later
#include "shapes.h"

#include <algorithm>
#include <cmath>

// Paints anti-aliased shapes and text by turning signed pixel distances into blend weights.
// PaintField evaluates a distance callable at each pixel centre and passes the result through
// Coverage; the shape functions supply such distances. PaintLabel starts from a text mask instead.
// No state is kept between calls, and only the canvas is changed.
float RoundedBoxDistance(float x, float y, float cx, float cy, float halfW, float halfH,
                         float radius)
{
    // Measured from the box shrunk by radius, so radius should not exceed either half size. With
    // half sizes 20 and 10, radius 4 and a point 22 right of centre, qx is 6, qy is -6 and the
    // result is 2.
    const float qx = std::fabs(x - cx) - (halfW - radius);
    const float qy = std::fabs(y - cy) - (halfH - radius);
    const float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
    return outside + std::min(std::max(qx, qy), 0.0f) - radius;
}

float EllipseDistance(float x, float y, float cx, float cy, float rx, float ry)
{
    const float nx = (x - cx) / rx, ny = (y - cy) / ry;
    const float k = std::sqrt(nx * nx + ny * ny);
    // Exact only for a circle. With rx 20 and ry 10, a point 22 along x gives 1, not 2.
    return (k - 1.0f) * std::min(rx, ry);
}

float SegmentDistance(float x, float y, float ax, float ay, float bx, float by)
{
    const float px = x - ax, py = y - ay, dx = bx - ax, dy = by - ay;
    const float t = std::clamp((px * dx + py * dy) / (dx * dx + dy * dy), 0.0f, 1.0f);
    return std::hypot(px - dx * t, py - dy * t);
}

float Coverage(float distance)
{
    return Clamp01(0.5f - distance);
}

void PaintField(CCanvas& canvas, const std::function<float(float, float)>& distance,
                const std::function<Rgba(float, float)>& colour)
{
    for (int y = 0; y < canvas.Height(); ++y)
        for (int x = 0; x < canvas.Width(); ++x)
        {
            const float px = x + 0.5f, py = y + 0.5f;
            const float cover = Coverage(distance(px, py));
            if (cover > 0.0f)
                canvas.Blend(x, y, colour(px, py), cover);
        }
}

void PaintLabel(CCanvas& canvas, const TextMask& mask, int x, int baseline, Rgba top, Rgba bottom,
                Rgba outline)
{
    const int ox = x - 0, oy = baseline - mask.baseline;
    const auto dilated = [&](int mx, int my, int radius)
    {
        float best = 0.0f;
        for (int dy = -radius; dy <= radius; ++dy)
            for (int dx = -radius; dx <= radius; ++dx)
                if (dx * dx + dy * dy <= radius * radius)
                    best = std::max(best, mask.At(mx + dx, my + dy));
        return best;
    };
    const float textTop = static_cast<float>(mask.baseline) - mask.height * 0.55f;
    for (int my = 0; my < mask.height; ++my)
        for (int mx = 0; mx < mask.width; ++mx)
        {
            const int cx = ox + mx, cy = oy + my;
            Rgba shadow{0, 0, 0, 0.55f};
            // The order matters: shadow, outline and fill each cover the one before. Sampling 3
            // pixels up and left drops the shadow down and right.
            canvas.Blend(cx, cy, shadow, dilated(mx - 3, my - 3, 3));
            canvas.Blend(cx, cy, outline, dilated(mx, my, 2));
            const float t = Clamp01((my - textTop) / (mask.baseline - textTop));
            canvas.Blend(cx, cy, Mix(top, bottom, t), mask.At(mx, my));
        }
}
