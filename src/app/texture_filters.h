// SPDX-License-Identifier: GPL-3.0-or-later
// The texture filterings a player can choose, by their position in the
// display dialog's list: the text and the GL minification and magnification
// filters. The settings file names them by the same texts.
#pragma once

#include "common/translate.h"
#include "platform/dialog_controls.h"

#include <GL/gl.h>
#include <array>
#include <cstdint>

struct FilterChoice
{
    const char* name;
    uint32_t minFilter;
    uint32_t magFilter;
};

// "Linear" deliberately pairs nearest-mipmap-linear minification with linear
// magnification.
constexpr std::array<FilterChoice, 4> FilterChoices = {{
    {N_("Nearest"), GL_NEAREST, GL_NEAREST},
    {N_("Linear"), GL_NEAREST_MIPMAP_LINEAR, GL_LINEAR},
    {N_("Bilinear"), GL_LINEAR_MIPMAP_NEAREST, GL_LINEAR},
    {N_("Trilinear"), GL_LINEAR_MIPMAP_LINEAR, GL_LINEAR},
}};

// The position of the entry whose minification filter is `minFilter`;
// NoSelection if none.
constexpr int32_t FilterChoiceEntry(uint32_t minFilter)
{
    for (size_t i = 0; i < FilterChoices.size(); ++i)
    {
        if (FilterChoices[i].minFilter == minFilter)
        {
            return static_cast<int32_t>(i);
        }
    }
    return NoSelection;
}
