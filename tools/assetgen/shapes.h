// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "canvas.h"
#include "text.h"

#include <functional>

// Signed distances in pixels (negative inside) for painting anti-aliased
// shapes: coverage = clamp(0.5 - distance).
float RoundedBoxDistance(float x, float y, float cx, float cy, float halfW, float halfH,
                         float radius);
float EllipseDistance(float x, float y, float cx, float cy, float rx, float ry);
float SegmentDistance(float x, float y, float ax, float ay, float bx, float by);
float Coverage(float distance);

// Paints every pixel with the colour the function gives and the coverage of
// the distance the function gives (evaluated at pixel centres).
void PaintField(CCanvas& canvas, const std::function<float(float, float)>& distance,
                const std::function<Rgba(float, float)>& colour);

// Paints text coverage with a vertical gold-like gradient, a dark outline
// and a soft shadow; (x, baseline) is where the text's origin goes.
void PaintLabel(CCanvas& canvas, const TextMask& mask, int x, int baseline, Rgba top, Rgba bottom,
                Rgba outline);
