// SPDX-License-Identifier: GPL-3.0-or-later
#include "canvas.h"

#include <algorithm>
#include <cmath>

Rgba Mix(const Rgba& a, const Rgba& b, float t)
{
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
            a.a + (b.a - a.a) * t};
}

Rgba Scale(const Rgba& c, float k)
{
    return {c.r * k, c.g * k, c.b * k, c.a};
}

Rgba FromBytes(int r, int g, int b, int a)
{
    return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
}

float Clamp01(float v)
{
    return std::min(1.0f, std::max(0.0f, v));
}

float SmoothStep(float edge0, float edge1, float x)
{
    // The edges must differ, as their distance is the divisor. With edge0 above edge1 the ramp
    // falls instead of rising.
    const float t = Clamp01((x - edge0) / (edge1 - edge0));
    return t * t * (3.0f - 2.0f * t);
}

CCanvas::CCanvas(int w, int h, Rgba fill)
    : width(w), height(h), pixels(static_cast<std::size_t>(w) * h, fill)
{
}

Rgba CCanvas::Sample(float x, float y) const
{
    // Texel centres lie at half units, so x = 1.25 becomes 0.75: a quarter of texel 0 and three
    // quarters of texel 1. The clamp repeats the border texels outside the canvas.
    x = std::clamp(x - 0.5f, 0.0f, static_cast<float>(width - 1));
    y = std::clamp(y - 0.5f, 0.0f, static_cast<float>(height - 1));
    const int x0 = static_cast<int>(x);
    const int y0 = static_cast<int>(y);
    const int x1 = std::min(x0 + 1, width - 1);
    const int y1 = std::min(y0 + 1, height - 1);
    const float fx = x - x0;
    const float fy = y - y0;
    return Mix(Mix(At(x0, y0), At(x1, y0), fx), Mix(At(x0, y1), At(x1, y1), fx), fy);
}

void CCanvas::Blend(int x, int y, const Rgba& colour, float coverage)
{
    if (x < 0 || y < 0 || x >= width || y >= height)
        return;
    const float k = Clamp01(coverage * colour.a);
    Rgba& dst = At(x, y);
    const float outA = k + dst.a * (1.0f - k);
    // Both layers are clear here, and outA is the divisor below.
    if (outA <= 0.0f)
    {
        dst = {0, 0, 0, 0};
        return;
    }
    // Dividing by outA keeps the colour free of alpha: opaque red at half coverage over a clear
    // pixel leaves full red at alpha 0.5, not a darkened red.
    const float dk = dst.a * (1.0f - k);
    dst.r = (colour.r * k + dst.r * dk) / outA;
    dst.g = (colour.g * k + dst.g * dk) / outA;
    dst.b = (colour.b * k + dst.b * dk) / outA;
    dst.a = outA;
}

TgaImage CCanvas::ToTga(bool withAlpha) const
{
    TgaImage image;
    image.width = width;
    image.height = height;
    image.bytesPerPixel = withAlpha ? 4 : 3;
    image.pixels.reserve(static_cast<std::size_t>(width) * height * image.bytesPerPixel);
    const auto byte = [](float v)
    { return static_cast<std::uint8_t>(std::lround(Clamp01(v) * 255.0f)); };
    for (int row = height - 1; row >= 0; --row)
        for (int x = 0; x < width; ++x)
        {
            const Rgba& p = At(x, row);
            image.pixels.push_back(byte(p.b));
            image.pixels.push_back(byte(p.g));
            image.pixels.push_back(byte(p.r));
            if (withAlpha)
                image.pixels.push_back(byte(p.a));
        }
    return image;
}

PngImage CCanvas::ToPng() const
{
    PngImage image;
    image.width = width;
    image.height = height;
    image.rgba.reserve(static_cast<std::size_t>(width) * height * 4);
    for (const Rgba& p : pixels)
        for (const float v : {p.r, p.g, p.b, p.a})
            image.rgba.push_back(static_cast<std::uint8_t>(std::lround(Clamp01(v) * 255.0f)));
    return image;
}

CCanvas NormalMapFromHeight(const std::vector<float>& height, int width, int rows, float strength,
                            bool wrap)
{
    CCanvas out(width, rows);
    const auto at = [&](int x, int y)
    {
        if (wrap)
        {
            // The remainder of a negative x is negative, so the width is added before the second
            // %: with width 8, -1 becomes 7.
            x = (x % width + width) % width;
            y = (y % rows + rows) % rows;
        }
        else
        {
            x = std::clamp(x, 0, width - 1);
            y = std::clamp(y, 0, rows - 1);
        }
        return height[static_cast<std::size_t>(y) * width + x];
    };
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < width; ++x)
        {
            // v grows upwards, towards row 0.
            const float dhdu = (at(x + 1, y) - at(x - 1, y)) * 0.5f * strength;
            const float dhdv = (at(x, y - 1) - at(x, y + 1)) * 0.5f * strength;
            const float len = std::sqrt(dhdu * dhdu + dhdv * dhdv + 1.0f);
            // The normal is (-dhdu, -dhdv, 1) over its length, leaning away from the rise; a flat
            // spot stores (0.5, 0.5, 1).
            out.At(x, y) = {0.5f - 0.5f * dhdu / len, 0.5f - 0.5f * dhdv / len, 0.5f + 0.5f / len,
                            1.0f};
        }
    return out;
}
