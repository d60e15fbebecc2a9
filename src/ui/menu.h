// CMenu: the main menu and the in-game menu, a 300 x 300 panel centred in
// the window with three entries and an arrow beside the selected one. One
// lives for the whole run. This file holds the menu's state: its size, the
// selection and whether a match is running; the pictures and the drawing
// are built on top of it.
#pragma once

#include <GL/gl.h>

#include <cstdint>

class CMenu
{
  public:
    static constexpr int32_t EntryCount = 3;
    static constexpr int32_t FirstArrowY = 60; // arrow top of entry 0, inside the panel
    static constexpr int32_t ArrowStep = 75;   // from one entry to the next

    int32_t width = 0;  // window width in pixels
    int32_t height = 0; // window height in pixels
    int32_t panelX = 0; // left edge of the panel, recomputed at every draw
    int32_t panelY = 0; // top edge of the panel, recomputed at every draw
    // The selected entry, 0 to 2. Never reset when the mode changes: the
    // in-game menu opens on the entry last chosen.
    int32_t selected = 0;
    int32_t arrowY = FirstArrowY; // FirstArrowY + ArrowStep x selected
    bool inGame = false;          // a match runs: in-game panel, no background
    GLuint textures[4] = {};      // background, main panel, in-game panel, arrow; owned

    CMenu(int32_t windowWidth, int32_t windowHeight);
    CMenu(const CMenu&) = delete;
    CMenu& operator=(const CMenu&) = delete;

    // Select the entry above or below, wrapping around the three.
    void MoveUp();
    void MoveDown();
};

// Created at start-up step 7, destroyed at shutdown step 5.
extern CMenu* menu;

// The arrow's sideways bounce: pixels from its rest place, and +1 or -1.
extern float arrowOffset;
extern int32_t arrowDirection;
