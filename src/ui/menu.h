// SPDX-License-Identifier: GPL-3.0-or-later
// CMenu: the main menu and the in-game menu, a 300 x 300 panel centred in
// the window with its entries and an arrow beside the selected one. The
// main menu has two pages behind it: the computer's strength, on the way
// into a game against it, and hosting or joining a network game. One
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
    // The main menu asks what to play: the computer, two players here or a
    // network game, then the settings and quitting. The in-game menu has
    // four entries, the strength page four (the three strengths and Back),
    // the network page three (host, join, Back). The entries are spread
    // evenly round the panel's middle.
    static constexpr int32_t MainEntryCount = 5;
    static constexpr int32_t InGameEntryCount = 4;
    static constexpr int32_t StrengthEntryCount = 4;
    static constexpr int32_t NetworkEntryCount = 3;
    // The row above the panel's entries: on the main menu's first page
    // while a saved match can be resumed, labelled "Resume: Ada against
    // Computer (Medium), move 14", the row the menu opens on; in the in-game
    // menu always, the move list's ("Show the move list (L)"). Its label is
    // text, drawn with the menu's font rather than painted; Up and Down go
    // through it. Its number is one no panel entry has.
    static constexpr int32_t ResumeEntry = 16;
    // The rows beside the panel, text set in the same font, left-aligned
    // right of it with the arrow between: the main menu's first page's
    // "Save match" (the match its Resume row offers), "Open match" and
    // "How to play"; the
    // in-game menu's "Save match", "Open match", "Take back", "Offer a draw"
    // and "Resign" (the tables in menu.cpp), stacked round the panel's
    // middle, clear of the HUD's lines above and below. Up and Down go
    // through them after the panel's entries. Row k is entry
    // FirstRowEntry + k. Sizes in a 600-pixel-high window's pixels, as the
    // panel's.
    static constexpr int32_t FirstRowEntry = 8;
    static constexpr int32_t RowGap = 80;  // from the panel's right edge to the rows' text
    static constexpr int32_t RowStep = 34; // from one row to the next
    // The row's arrow top above the panel: its band ends clear of the
    // panel's frame.
    static constexpr int32_t ResumeArrowTop = -44;
    static constexpr int32_t ResumeBand = 60;      // the height that answers the pointer
    static constexpr int32_t PanelSize = 300;      // the panel picture, square
    // The resume label's arrow lies this far before the label at rest.
    static constexpr int32_t ResumeArrowGap = 70;
    // The main menu's pages.
    enum Page : int32_t
    {
        MainPage = 0,
        StrengthPage = 1, // "Play the computer": Easy, Medium, Hard, Back
        NetworkPage = 2,  // "Network game": host, join, Back
    };
    enum Texture : int32_t
    {
        Background = 0,
        MainPanel = 1,
        InGamePanel = 2,
        Arrow = 3,
        StrengthPanel = 4,
        NetworkPanel = 5,
        TextureCount = 6,
    };

    int32_t width = 0;  // window width in pixels
    int32_t height = 0; // window height in pixels
    int32_t panelX = 0; // left edge of the panel, recomputed at every draw
    int32_t panelY = 0; // top edge of the panel, recomputed at every draw
    // The selected entry, from 0. Each menu opens on FirstEntry() (the key
    // handler selects it when the mode or the page changes).
    int32_t selected = 0;
    int32_t arrowY = 0;                 // ArrowTop(Entries(), selected)
    bool inGame = false;                // a match runs: in-game panel, no background
    int32_t page = MainPage;            // the main menu's page shown (a Page)
    GLuint textures[TextureCount] = {}; // background, the four panels, arrow; owned
    std::string resumeLabel;            // empty: no saved match to resume
    int32_t labelWidth = 0;             // its drawn width in pixels, once drawn
    int32_t resumeTextX = 0;            // its left edge in the window, once drawn
    CBitmapFont* labelFont = nullptr;   // the resume row's font (LoadPictures); owned
    int32_t labelFontSize = 0;          // its size in pixels, for the window's scale
    int32_t picturesGeneration = -1;    // LanguageGeneration() when the panels were made

    // The resume row is shown: the main menu's first page with a label.
    bool HasResume() const { return !inGame && page == MainPage && !resumeLabel.empty(); }
    // The row above the panel is shown (the resume row, or in a match the
    // move list's), and its label.
    bool HasRow() const { return inGame || HasResume(); }
    std::string RowLabel() const;
    // The entry the menu opens on: the resume row when shown; else, on the
    // main page, what the settings say was played last (a network game, a
    // game against the computer, or two players here); on the strength
    // page the remembered strength, on the network page hosting or joining
    // as last time; in the in-game menu entry 0.
    int32_t FirstEntry() const;
    // Shows `page` of the main menu, opened on its first entry.
    void ShowPage(int32_t shown);

    // Stores the size; no pictures yet (LoadPictures), so that the state
    // works without a GL context.
    CMenu(int32_t windowWidth, int32_t windowHeight);
    // Deletes the textures that LoadPictures made.
    ~CMenu();
    CMenu(const CMenu&) = delete;
    CMenu& operator=(const CMenu&) = delete;

    // Loads "Assets/menubgr.tga", "Assets/mainmenu.tga",
    // "Assets/ingamemenu.tga", "Assets/arrow.tga", "Assets/strengthmenu.tga"
    // and "Assets/networkmenu.tga" and makes the six textures; throws the image loader's CERROR,
    // leaving nothing allocated. Then the resume row's font, when the font service has one (else
    // the row is not drawn, but can still be chosen). Start-up calls it right after the
    // constructor.
    void LoadPictures();

    // Draws the background (main menu only), the panel centred in the
    // window and the bouncing arrow beside the selected entry, in the
    // overlay; advances the bounce by the frame time.
    void Draw();

    // One frame of the arrow's bounce: first the clamp to 0..20 (turning
    // the direction), then the step of 40 pixels a second, so the value
    // drawn may pass a bound by one step.
    static void AdvanceArrow(float seconds);

    // The menus grow with the window's height, so that they fill the same
    // share of it at any size: every size in pixels here is that of a window
    // 600 pixels high (the smallest), multiplied by Scale() to draw.
    static constexpr int32_t BaseHeight = 600;
    float Scale() const;
    // The panel's side and its top left corner in the window, scaled and
    // centred.
    int32_t PanelPixels() const;
    int32_t PanelLeft() const { return (width - PanelPixels()) / 2; }
    int32_t PanelTop() const { return (height - PanelPixels()) / 2; }

    // The entries of the menu shown: the in-game menu's while a match runs,
    // else the page's.
    int32_t Entries() const;
    // The rows beside the panel of the menu shown, and what row k does.
    enum class Row : int32_t
    {
        SaveMatch,
        OpenMatch,
        TakeBack,
        OfferDraw,
        Resign,
        HowToPlay,
    };
    int32_t RowCount() const;
    Row RowAt(int32_t k) const;
    const char* RowLabel(int32_t k) const;
    bool IsRow(int32_t entry) const
    {
        return entry >= FirstRowEntry && entry < FirstRowEntry + RowCount();
    }
    // The arrow's top, inside the unscaled panel, beside any entry or row.
    int32_t ArrowYOf(int32_t entry) const;
    // The arrow's top, inside the panel, beside `entry` of a menu of `count`.
    static int32_t ArrowTop(int32_t count, int32_t entry);
    // The distance between two entries' middles in a menu of `count`.
    static int32_t EntryStep(int32_t count);

    // Select the entry above or below, wrapping around the row above the
    // panel while it is shown, the panel's entries and the rows beside it.
    void MoveUp();
    void MoveDown();
    // Selects `entry` (one of the menu's, a row beside it, or ResumeEntry
    // while its row is shown; others are ignored), the arrow beside it.
    void Select(int32_t entry);

    // The entry whose label lies under window pixel (x, y), or -1: a band
    // across the panel around each entry's arrow height.
    int32_t EntryAt(int32_t x, int32_t y) const;
};

// Built at start-up step 7 and owned by the program's objects
// (app/program.h); this name does not own it.
extern CMenu* menu;

// The arrow's sideways bounce: pixels from its rest place, and +1 or -1.
extern float arrowOffset;
extern int32_t arrowDirection;
