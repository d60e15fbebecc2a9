// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "canvas.h"

#include <string>
#include <vector>

// Overlay pictures. All are drawn by the game stretched over fixed window
// rectangles; sizes here are powers of two with the same aspect as those
// rectangles, so only a uniform scale is applied.
enum class Side
{
    Red,
    Green,
};

// Frame of a side's 300 x 150 panel, 512 x 256, transparent over the avatar
// rectangle (left part for red, right part for green).
CCanvas HudFrame(Side side);

// The 300 x 300 menu panel at 512 x 512 with its labels centred on the
// heights of the menu arrow (30 high): three 75 apart, its tops at 60, 135
// and 210 of 300 from the top, or four 56 apart round the same middle.
CCanvas MenuPanel(const std::string& fontFile, const std::vector<std::string>& labels);
CCanvas MenuBackground(const std::string& fontFile);
CCanvas MenuArrow();     // drawn 40 x 30, pointing right at the labels
// The program's icon, a die showing five, size x size: on a square of
// colour for the window (32 x 32), or alone on a transparent ground for the
// desktop's icon theme.
enum class IconBackground
{
    Square,
    Transparent,
};
CCanvas ProgramIcon(int size, IconBackground background);
CCanvas RemotePicture(); // the avatar of a player at the other computer

enum class Portrait
{
    Tolvane,
    Quirro,
};
CCanvas PortraitPicture(Portrait who);
