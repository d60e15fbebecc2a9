// SPDX-License-Identifier: GPL-3.0-or-later
// Pictures of what the program draws, for a person to look at and for tests
// to inspect: the back buffer read into RGB rows and written as a PNG.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// RGB pixels, rows from the top of the window down.
struct Picture
{
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgb; // width x height x 3

    // The pixel at window column x, row y counted from the top.
    const uint8_t* At(int x, int y) const { return &rgb[(static_cast<size_t>(y) * width + x) * 3]; }
};

// Reads the back buffer of the current GL context, width x height pixels.
Picture ReadBackBuffer(int width, int height);

// Writes an RGB PNG (stored deflate blocks: large but exact). False when the
// file cannot be written.
bool WritePng(const std::string& path, const Picture& picture);

// Draws one frame of the current game state with RenderFrame into the main
// window's back buffer, reads it and, when `path` is not empty, writes it
// as a PNG. Needs `mainWindow` and `camera`.
Picture RenderPicture(const std::string& path);

// How many pixels of two pictures differ in any channel; a picture of
// another size differs in one more.
int CountDifferentPixels(const Picture& a, const Picture& b);
