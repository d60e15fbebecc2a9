// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <vector>

// Anti-aliased text coverage from a TrueType font of a Debian font package
// (found through fontconfig), for the labels painted into the menu pictures.
struct TextMask
{
    int width = 0;
    int height = 0;
    int baseline = 0; // row of the baseline, from the top
    std::vector<float> coverage;
    float At(int x, int y) const
    {
        if (x < 0 || y < 0 || x >= width || y >= height)
            return 0.0f;
        return coverage[static_cast<std::size_t>(y) * width + x];
    }
};

// Path of the first installed font among the families asked for, bold;
// empty when none of them is installed.
std::string FindFontFile(const std::vector<std::string>& families);

// Renders one line with a margin of `pad` pixels on every side. Returns an
// empty mask when the font cannot be read.
TextMask RenderText(const std::string& fontFile, int pixelHeight, const std::string& text, int pad);
