// SPDX-License-Identifier: GPL-3.0-or-later
// The state of a dialog's controls as plain data: what each control shows
// and whether it can be used, keyed by control id. The dialog rules fill and
// read this record without any widget; the platform layer copies it to and
// from the real widgets.
#pragma once

#include <cstdint>
#include <map>
#include <string>

constexpr int32_t NoSelection = -1;

struct DialogControl
{
    std::string text;                // edits
    bool checked = false;            // check boxes and radio buttons
    int32_t selection = NoSelection; // drop-down lists: the entry's position
    int32_t value = 0;               // sliders: the position, 0 to the slider's maximum
    bool enabled = true;
};

using DialogControls = std::map<int32_t, DialogControl>;
