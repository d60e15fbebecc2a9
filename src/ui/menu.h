// SPDX-License-Identifier: GPL-3.0-or-later
// CMenu: the main menu and the in-game menu, a 300 x 300 panel centred in
// the window with three entries and an arrow beside the selected one. One
// lives for the whole run. This file holds the menu's state: its size, the
// selection and whether a match is running; the pictures and the drawing
// are in menu_draw.cpp.
#pragma once

#include <GL/gl.h>

#include <cstdint>
#include <string>

class CBitmapFont;

class CMenu
{
  public:
    // The main menu has three entries; the in-game menu a fourth, "Suggest
    // a Move". The entries are spread evenly round the panel's middle.
    static constexpr int32_t MainEntryCount = 3;
    static constexpr int32_t InGameEntryCount = 4;
    // The row above the panel's entries: in the main menu while a saved
    // match can be resumed, labelled "Resume: Ada against Computer (Medium),
    // move 14", the row the menu opens on; in the in-game menu always, the
    // move list's ("Show the move list (L)"). Its label is text, drawn with
    // the menu's font rather than painted; Up and Down go through it. Its
    // number is one no panel entry has.
    static constexpr int32_t ResumeEntry = InGameEntryCount;
    static constexpr int32_t FirstArrowY = 60; // arrow top of the main menu's entry 0
    static constexpr int32_t ArrowStep = 75;   // from one of its entries to the next
    static constexpr int32_t InGameArrowStep = 56;
    static constexpr int32_t PanelSize = 300;  // the panel picture, square
    // The resume label's arrow lies this far before the label at rest.
    static constexpr int32_t ResumeArrowGap = 70;
    enum Texture : int32_t
    {
        Background = 0,
        MainPanel = 1,
        InGamePanel = 2,
        Arrow = 3,
        TextureCount = 4,
    };

    int32_t width = 0;  // window width in pixels
    int32_t height = 0; // window height in pixels
    int32_t panelX = 0; // left edge of the panel, recomputed at every draw
    int32_t panelY = 0; // top edge of the panel, recomputed at every draw
    // The selected entry, from 0. Each menu opens on its first entry (the
    // key handler selects it when the mode changes).
    int32_t selected = 0;
    int32_t arrowY = FirstArrowY;       // FirstArrowY + ArrowStep x selected
    bool inGame = false;                // a match runs: in-game panel, no background
    GLuint textures[TextureCount] = {}; // background, main panel, in-game panel, arrow; owned
    std::string resumeLabel;            // empty: no saved match to resume
    int32_t labelWidth = 0;             // its drawn width in pixels, once drawn
    int32_t resumeTextX = 0;            // its left edge in the window, once drawn
    CBitmapFont* labelFont = nullptr;   // the resume row's font (LoadPictures); owned
    int32_t picturesGeneration = -1;    // LanguageGeneration() when the panels were made

    // The resume row is shown: the main menu with a label.
    bool HasResume() const { return !inGame && !resumeLabel.empty(); }
    // The row above the panel is shown, and its label.
    bool HasRow() const { return inGame || !resumeLabel.empty(); }
    std::string RowLabel() const;
    // The entry the menu opens on: the resume row when shown, else entry 0.
    int32_t FirstEntry() const { return HasResume() ? ResumeEntry : 0; }

    // Stores the size; no pictures yet (LoadPictures), so that the state
    // works without a GL context.
    CMenu(int32_t windowWidth, int32_t windowHeight);
    // Deletes the textures that LoadPictures made.
    ~CMenu();
    CMenu(const CMenu&) = delete;
    CMenu& operator=(const CMenu&) = delete;

    // Loads "Assets/menubgr.tga", "Assets/mainmenu.tga",
    // "Assets/ingamemenu.tga" and "Assets/arrow.tga" and makes the four
    // textures; throws the image loader's CERROR, leaving nothing allocated.
    // Then the resume row's font, when the font service has one (else the
    // row is not drawn, but can still be chosen).
    // Start-up calls it right after the constructor.
    void LoadPictures();

    // Draws the background (main menu only), the panel centred in the
    // window and the bouncing arrow beside the selected entry, in the
    // overlay; advances the bounce by the frame time.
    void Draw();

    // One frame of the arrow's bounce: first the clamp to 0..20 (turning
    // the direction), then the step of 40 pixels a second, so the value
    // drawn may pass a bound by one step.
    static void AdvanceArrow(float seconds);

    // The entries of the menu shown: the in-game menu's while a match runs.
    int32_t Entries() const { return inGame ? InGameEntryCount : MainEntryCount; }
    // The arrow's top, inside the panel, beside `entry` of a menu of `count`.
    static int32_t ArrowTop(int32_t count, int32_t entry);

    // Select the entry above or below, wrapping around the menu's entries
    // and the resume row, which lies above the first, while it is shown.
    void MoveUp();
    void MoveDown();
    // Selects `entry` (one of the menu's, or ResumeEntry while it is shown;
    // others are ignored), the arrow beside it.
    void Select(int32_t entry);

    // The entry whose label lies under window pixel (x, y), or -1: a band
    // across the panel around each entry's arrow height.
    int32_t EntryAt(int32_t x, int32_t y) const;
};

// Created at start-up step 7, destroyed at shutdown (ReleaseProgramObjects).
extern CMenu* menu;

// The arrow's sideways bounce: pixels from its rest place, and +1 or -1.
extern float arrowOffset;
extern int32_t arrowDirection;
