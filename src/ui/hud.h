// CHud: the head-up display of a running match, drawn over the scene in the
// overlay: for each side a framed avatar picture and the player's name in
// the top corners (red left, green right), whose turn it is, how many
// squares the moving side's selected piece still has to go, and the winner.
// Lives from game start to game close; owns its textures and fonts.
#pragma once

#include "ui/bitmap_font.h"

#include <GL/gl.h>

#include <cstdint>
#include <memory>
#include <string>

struct HudRect
{
    int32_t left = 0;
    int32_t right = 0;
    int32_t top = 0;
    int32_t bottom = 0;
};

class CHud
{
  public:
    enum Texture : int32_t
    {
        RedFrame = 0,
        GreenFrame = 1,
        RedAvatar = 2,
        GreenAvatar = 3,
        TextureCount = 4,
    };

    HudRect redPanel;
    HudRect redAvatar;
    HudRect greenPanel;
    HudRect greenAvatar;
    std::unique_ptr<CBitmapFont> smallFont; // names, whose turn, moves left
    std::unique_ptr<CBitmapFont> largeFont; // the winner line
    GLuint textures[TextureCount] = {};

    // Loads "Assets/redavatar.tga", "Assets/greenavatar.tga" and the two
    // players' avatar files, makes their textures and the two fonts. Throws
    // the image loader's or the fonts' CERROR, leaving nothing allocated.
    CHud();
    ~CHud();
    CHud(const CHud&) = delete;
    CHud& operator=(const CHud&) = delete;

    // Places the four rectangles for the window's current width.
    void Layout();

    // Draws the pictures and the texts for the current state of the match.
    void Draw() const;

    // The texts the HUD shows.
    static std::string WinnerText(const std::string& name) { return name + " Has Won!"; }
    static std::string MovesLeftText(int32_t movesLeft)
    {
        return std::to_string(movesLeft) + " moves left";
    }

  private:
    void DrawPictures() const;
    void DrawTexts() const;
};

// Created by starting a game, destroyed by closing it or at shutdown step 6.
extern CHud* hud;
