#include "ui/hud.h"

#include "assets/image.h"
#include "assets/texture.h"
#include "common/gl_window.h"
#include "common/settings.h"
#include "game/game.h"
#include "game/player.h"
#include "gpu/extensions.h"
#include "ui/overlay_quad.h"

#include <string>

CHud* hud = nullptr;

namespace
{
const char* const RedFrameFile = "Assets/redavatar.tga";
const char* const GreenFrameFile = "Assets/greenavatar.tga";

const char* const HudFace = "Arial Black";
constexpr int32_t SmallFontSize = 30;
constexpr int32_t SmallFontWeight = 400;
constexpr int32_t LargeFontSize = 60;
constexpr int32_t LargeFontWeight = 600;
constexpr uint8_t TextColour[3] = {225, 250, 65};

constexpr int32_t PanelMargin = 10; // from the window's edges to a panel
constexpr int32_t PanelWidth = 300; // a panel's frame picture
constexpr int32_t PanelHeight = 150;
constexpr int32_t AvatarInset = 5; // from a panel's outer edges to its avatar
constexpr int32_t AvatarSize = 140;
constexpr int32_t NameOffsetX = 155; // red name right of the avatar
constexpr int32_t GreenNameOffsetX = 10;
constexpr int32_t NameOffsetY = 130;
constexpr int32_t MovesOffsetY = 20; // below the panel
constexpr int32_t TurnLineY = 30;
constexpr int32_t NoticeBottomMargin = 30; // the connection's line, above the window's bottom
constexpr int32_t MovesTextLength = 12;
const char* const RedTurnText = "Red is playing";
const char* const GreenTurnText = "Green is playing";
constexpr int32_t RedTurnHalfLength = 7;
constexpr int32_t GreenTurnHalfLength = 8;

// The four pictures in the order they are loaded; each releases its pixels
// however the constructor ends.
struct LoadedImages
{
    CImage redFrame;
    CImage greenFrame;
    CImage greenAvatar;
    CImage redAvatar;

    ~LoadedImages()
    {
        redFrame.ReleasePixels();
        greenFrame.ReleasePixels();
        greenAvatar.ReleasePixels();
        redAvatar.ReleasePixels();
    }
};

std::unique_ptr<CBitmapFont> MakeHudFont(int32_t size, int32_t weight, bool italic)
{
    return std::make_unique<CBitmapFont>(HudFace, size, weight, italic, false, false,
                                         mainWindow != nullptr ? mainWindow->hdc : nullptr,
                                         TextColour[0], TextColour[1], TextColour[2]);
}
} // namespace

CHud::CHud()
{
    LoadedImages images;
    images.redFrame.Load(RedFrameFile);
    images.greenFrame.Load(GreenFrameFile);
    images.greenAvatar.Load(settings.GetAvatarFile(GreenSide));
    images.redAvatar.Load(settings.GetAvatarFile(RedSide));

    glGenTextures(TextureCount, textures);
    const CImage* const inTextureOrder[TextureCount] = {&images.redFrame, &images.greenFrame,
                                                        &images.redAvatar, &images.greenAvatar};
    for (int32_t i = 0; i < TextureCount; ++i)
    {
        UploadImage(textures[i], *inTextureOrder[i], GL_LINEAR, GL_LINEAR, GL_CLAMP);
    }
    try
    {
        smallFont = MakeHudFont(SmallFontSize, SmallFontWeight, false);
        largeFont = MakeHudFont(LargeFontSize, LargeFontWeight, true);
    }
    catch (...)
    {
        glDeleteTextures(TextureCount, textures);
        throw;
    }
}

CHud::~CHud()
{
    glDeleteTextures(TextureCount, textures);
}

void CHud::Layout()
{
    const int32_t w = mainWindow != nullptr ? mainWindow->width : 0;
    redPanel = {PanelMargin, PanelMargin + PanelWidth, PanelMargin, PanelMargin + PanelHeight};
    redAvatar = {redPanel.left + AvatarInset, redPanel.left + AvatarInset + AvatarSize,
                 redPanel.top + AvatarInset, redPanel.top + AvatarInset + AvatarSize};
    greenPanel = {w - PanelMargin - PanelWidth, w - PanelMargin, PanelMargin,
                  PanelMargin + PanelHeight};
    greenAvatar = {greenPanel.right - AvatarInset - AvatarSize, greenPanel.right - AvatarInset,
                   greenPanel.top + AvatarInset, greenPanel.top + AvatarInset + AvatarSize};
}

void CHud::Draw() const
{
    DrawPictures();
    DrawTexts();
}

void CHud::DrawPictures() const
{
    BeginOverlayQuads();
    glDisable(GL_BLEND);
    DrawTexturedQuad(textures[RedAvatar], redAvatar.left, redAvatar.right, redAvatar.top,
                     redAvatar.bottom);
    DrawTexturedQuad(textures[GreenAvatar], greenAvatar.left, greenAvatar.right, greenAvatar.top,
                     greenAvatar.bottom);
    // The frames lie over the avatars; their transparent middle shows them.
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    DrawTexturedQuad(textures[RedFrame], redPanel.left, redPanel.right, redPanel.top,
                     redPanel.bottom);
    DrawTexturedQuad(textures[GreenFrame], greenPanel.left, greenPanel.right, greenPanel.top,
                     greenPanel.bottom);
    glDisable(GL_BLEND);
    EndOverlayQuads();
}

void CHud::DrawTexts() const
{
    const int32_t w = mainWindow != nullptr ? mainWindow->width : 0;
    const int32_t h = mainWindow != nullptr ? mainWindow->height : 0;
    smallFont->Print(redPanel.left + NameOffsetX, redPanel.top + NameOffsetY,
                     settings.GetPlayerName(RedSide));
    smallFont->Print(greenPanel.left + GreenNameOffsetX, greenPanel.top + NameOffsetY,
                     settings.GetPlayerName(GreenSide));
    if (!game.netNotice.empty())
    {
        // What the connection is doing (waiting for a lost peer, colours
        // settled, a fallback), centred low where it covers no piece.
        const int32_t length = static_cast<int32_t>(game.netNotice.size());
        smallFont->Print(w / 2 - (smallFont->averageCharWidth * length) / 2, h - NoticeBottomMargin,
                         game.netNotice);
    }

    if (game.winner == RedSide || game.winner == GreenSide)
    {
        const std::string text = WinnerText(settings.GetPlayerName(game.winner));
        const int32_t length = static_cast<int32_t>(text.size());
        largeFont->Print(w / 2 - (largeFont->averageCharWidth * length) / 2, h / 2, text);
        return;
    }
    const int32_t a = smallFont->averageCharWidth;
    if (game.currentPlayer == RedSide)
    {
        if (players[RedSide].selected != nullptr)
        {
            smallFont->Print(redPanel.left, redPanel.bottom + MovesOffsetY,
                             MovesLeftText(players[RedSide].movesLeft));
        }
        smallFont->Print(w / 2 - RedTurnHalfLength * a, TurnLineY, RedTurnText);
    }
    else
    {
        if (players[GreenSide].selected != nullptr)
        {
            smallFont->Print(greenPanel.right - MovesTextLength * a,
                             greenPanel.bottom + MovesOffsetY,
                             MovesLeftText(players[GreenSide].movesLeft));
        }
        smallFont->Print(w / 2 - GreenTurnHalfLength * a, TurnLineY, GreenTurnText);
    }
}
