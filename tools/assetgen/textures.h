// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "canvas.h"

// Model textures. Each returns the colour picture; the *Normals functions the
// matching tangent-space normal map (see NormalMapFromHeight).
enum class DieStyle
{
    IvoryRed,    // ivory body, crimson pips
    JadeGreen,   // deep jade body, pale gold pips
    IvoryBlue,   // the colour-blind palette's first side: ivory body, deep blue pips
    AmberOrange, // and its second: orange amber body, dark brown pips
};
CCanvas DieTexture(DieStyle style);
CCanvas DieNormals();

enum class KeyStyle
{
    Ruby,
    Emerald,
    Sapphire, // the colour-blind palette's blue side
    Amber,    // and its orange side
};
CCanvas KeyTexture(KeyStyle style);
CCanvas KeyNormals();

CCanvas FrameWoodTexture();
CCanvas FrameWoodNormals();

// The playing surface; its alpha is the weight the reflections get.
CCanvas BoardTopTexture();
CCanvas BoardTopNormals();

CCanvas SelectorTexture();

// The round table seen from above: felt with an embroidered gold ring, and
// the rim's dark wood in the outer band (see layout::kTableFeltEdge).
CCanvas TableTexture();
