// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "png_writer.h"
#include "tga_writer.h"

#include <vector>

struct Rgba
{
    float r = 0, g = 0, b = 0, a = 1;
};

Rgba Mix(const Rgba& a, const Rgba& b, float t);
Rgba Scale(const Rgba& c, float k);
Rgba FromBytes(int r, int g, int b, int a = 255);
float Clamp01(float v);
float SmoothStep(float edge0, float edge1, float x);

// A picture in floats, row 0 at the top, x to the right. Texture coordinates
// of a model run with v upwards, so texel (x, y) of a w x h canvas sits at
// u = (x + 0.5) / w, v = 1 - (y + 0.5) / h.
class CCanvas
{
  public:
    CCanvas(int width, int height, Rgba fill = {});

    int Width() const { return width; }
    int Height() const { return height; }
    Rgba& At(int x, int y) { return pixels[static_cast<std::size_t>(y) * width + x]; }
    const Rgba& At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
    // Clamped bilinear read at pixel-centre coordinates.
    Rgba Sample(float x, float y) const;
    // Blends colour over the pixel with the given coverage (0..1), alpha-aware.
    void Blend(int x, int y, const Rgba& colour, float coverage);

    // Rows flipped to bottom-up, bytes in B, G, R (, A) order.
    TgaImage ToTga(bool withAlpha) const;
    // Rows top-down, bytes in R, G, B, A order.
    PngImage ToPng() const;

  private:
    int width;
    int height;
    std::vector<Rgba> pixels;
};

// A height field in texels (row 0 at the top) turned into a tangent-space
// normal map: red along +u, green along +v, blue out of the surface, each as
// 0.5 + 0.5 n. Strength scales the slopes; edges wrap when asked for.
CCanvas NormalMapFromHeight(const std::vector<float>& height, int width, int rows, float strength,
                            bool wrap);
