// SPDX-License-Identifier: GPL-3.0-or-later
// Where the HUD's parts lie in a window of a given size, so that none of
// them covers the board: the board's outline on screen is worked out from
// the camera's view behind a side's home row (both sides' views show the
// same outline), and the panels shrink until they lie outside it. No GL.
#pragma once

#include "common/vector.h"

#include <cstdint>
#include <vector>

struct HudRect
{
    int32_t left = 0;
    int32_t right = 0;
    int32_t top = 0;
    int32_t bottom = 0;
};

// A point in window pixels, origin at the top left, y downwards.
struct ScreenPoint
{
    float x = 0.0f;
    float y = 0.0f;
};

struct HudLayout
{
    float panelScale = 1.0f; // the panels' size against their 300 x 150 pictures
    HudRect redPanel;
    HudRect redAvatar;
    HudRect greenPanel;
    HudRect greenAvatar;
    HudRect turnArea;   // the turn line, top middle, between the panels
    HudRect statusArea; // the status lines, bottom middle, below the board
    // The chat panel, at the left under the red panel, beside the board and
    // above the status lines; empty when the window leaves no such room.
    HudRect chatArea;
    int32_t textSize = 30;   // cell height of the turn and status lines
    int32_t nameSize = 30;   // cell height of the names and counts in the panels
    int32_t winnerSize = 60; // cell height of the winner line
};

// The board's squares and the pieces standing on them, as a convex outline
// on screen through the home view of `eye` (target the board's centre, up
// +y, the window's field of view and aspect: common/view_angle.h).
std::vector<ScreenPoint> BoardOutline(Vec3 eye, int32_t width, int32_t height);

// The convex hull of the points, in order around it.
std::vector<ScreenPoint> ConvexHull(std::vector<ScreenPoint> points);

// Whether the rectangle and the convex outline (in order around it) share
// any point; touching edges do not count.
bool Overlaps(const HudRect& rect, const std::vector<ScreenPoint>& outline);

// The layout for a window of width x height pixels.
HudLayout ComputeHudLayout(int32_t width, int32_t height);

// The most status lines the layout leaves room for.
constexpr int32_t MaxStatusLines = 3;
