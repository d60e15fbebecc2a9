// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "tds_writer.h"

#include <string>

// Texture and colour choice of one model's single material.
struct MaterialLook
{
    std::string name;
    std::string texture;
    std::string normalMap;
    TdsColour ambient;
    TdsColour diffuse;
    TdsColour specular;
};

// A die of edge 5.5 centred on its origin, in the rest layout, with rounded
// edges (one smoothing group for all edges and corners, one per flat face).
TdsScene DieScene(const MaterialLook& look);
// The key: a cube of the same footprint with wide flat facets on every edge
// and corner, so it reads as a jewel rather than a die in any orientation.
TdsScene KeyScene(const MaterialLook& look);
// The selector's glow round a die: on every face four fins reach out from
// the die's edges, the same seen from every side, so it looks right whatever
// orientation the selected piece has; the fins under the die lie on the
// board as a ring round its base.
TdsScene SelectorScene(const MaterialLook& look);
// The board body: a frame profile swept around the playing area, and a base;
// then, as a second mesh with its own material, the round table under it.
TdsScene BoardScene(const MaterialLook& look, const MaterialLook& table);
// The playing surface at y = 2.5: 9 columns along -z, 8 rows along +x.
TdsScene BoardTopScene(const MaterialLook& look);
