// SPDX-License-Identifier: GPL-3.0-or-later
// The menu's pictures and drawing.
#include "assets/image.h"
#include "assets/texture.h"
#include "common/error.h"
#include "common/frame_timer.h"
#include "ui/bitmap_font.h"
#include "ui/menu.h"
#include "ui/overlay_quad.h"

#include <algorithm>

namespace
{
const char* const PictureFiles[CMenu::TextureCount] = {"Assets/menubgr.tga", "Assets/mainmenu.tga",
                                                       "Assets/ingamemenu.tga", "Assets/arrow.tga"};

constexpr float ArrowTravel = 20.0f; // pixels between the bounce's bounds
constexpr float ArrowSpeed = 40.0f;  // pixels a second
constexpr int32_t ArrowLeft = 30;    // from the panel's left edge at offset 0
constexpr int32_t ArrowWidth = 40;
constexpr int32_t ArrowHeight = 30;
constexpr const char* LabelFace = "Serif";
constexpr int32_t LabelSize = 18;

// Releases every loaded picture's pixels however loading ends.
struct MenuPictures
{
    CImage images[CMenu::TextureCount];

    ~MenuPictures()
    {
        for (CImage& image : images)
        {
            image.ReleasePixels();
        }
    }
};
} // namespace

CMenu::~CMenu()
{
    delete labelFont;
    if (textures[0] != 0)
    {
        glDeleteTextures(TextureCount, textures);
    }
}

void CMenu::LoadPictures()
{
    MenuPictures pictures;
    for (int32_t i = 0; i < TextureCount; ++i)
    {
        pictures.images[i].Load(PictureFiles[i]);
    }
    if (textures[0] != 0)
    {
        glDeleteTextures(TextureCount, textures);
    }
    glGenTextures(TextureCount, textures);
    for (int32_t i = 0; i < TextureCount; ++i)
    {
        UploadImage(textures[i], pictures.images[i], GL_LINEAR, GL_LINEAR, GL_CLAMP);
    }
    if (labelFont == nullptr)
    {
        try
        {
            labelFont = new CBitmapFont(LabelFace, LabelSize, 700, false, 255, 236, 170);
        }
        catch (const CERROR&)
        {
            labelFont = nullptr; // the row is chosen by key or click, unlabelled
        }
    }
}

void CMenu::AdvanceArrow(float seconds)
{
    if (arrowOffset < 0.0f)
    {
        arrowOffset = 0.0f;
        arrowDirection = 1;
    }
    else if (arrowOffset > ArrowTravel)
    {
        arrowOffset = ArrowTravel;
        arrowDirection = -1;
    }
    arrowOffset += static_cast<float>(arrowDirection) * ArrowSpeed * seconds;
}

void CMenu::Draw()
{
    panelX = (width - PanelSize) / 2;
    panelY = (height - PanelSize) / 2;
    AdvanceArrow(frameTimer.frameSeconds);
    // The row's label is centred across the window with its arrow before
    // it, as wide as it needs.
    const bool resumeRow = HasRow() && labelFont != nullptr;
    const std::string label = RowLabel();
    if (resumeRow)
    {
        labelWidth = labelFont->TextWidth(label);
        resumeTextX =
            std::max(ResumeArrowGap + ArrowWidth + 10, (width - labelWidth + ResumeArrowGap) / 2);
    }
    int32_t arrowLeft = panelX + static_cast<int32_t>(arrowOffset) + ArrowLeft;
    if (selected == ResumeEntry)
    {
        arrowLeft = resumeTextX - ResumeArrowGap + static_cast<int32_t>(arrowOffset);
    }
    else if (IsRow(selected))
    {
        arrowLeft = panelX + PanelSize + RowGap - ResumeArrowGap + static_cast<int32_t>(arrowOffset);
    }

    BeginOverlayQuads();
    GLuint panel = textures[InGamePanel];
    if (!inGame)
    {
        glDisable(GL_BLEND);
        DrawTexturedQuad(textures[Background], 0, width, 0, height);
        panel = textures[MainPanel];
    }
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    DrawTexturedQuad(panel, panelX, panelX + PanelSize, panelY, panelY + PanelSize);
    glDisable(GL_BLEND);
    EndOverlayQuads();
    if (resumeRow)
    {
        // The label on a dark band across its arrow's height, its baseline
        // low enough that the letters sit in the band's middle.
        const int32_t top = panelY + ResumeArrowY;
        constexpr uint8_t Band[4] = {0, 0, 0, 160};
        DrawFilledRect(resumeTextX - ResumeArrowGap - 10, resumeTextX + labelWidth + 12, top - 4,
                       top + ArrowHeight + 4, Band);
        const int32_t baseline = top + (ArrowHeight + labelFont->ascent - labelFont->descent) / 2;
        labelFont->Print(resumeTextX, baseline, label);
    }
    // The rows right of the panel, each at its arrow's height, on one band
    // as wide as the widest: bands of their own, each as wide as its label,
    // would stand out ragged and each cover the next one's edge.
    int32_t rowsWidth = 0;
    for (int32_t k = 0; labelFont != nullptr && k < RowCount(); ++k)
    {
        rowsWidth = std::max(rowsWidth, labelFont->TextWidth(RowLabel(k)));
    }
    if (labelFont != nullptr && RowCount() > 0)
    {
        const int32_t x = panelX + PanelSize + RowGap;
        constexpr uint8_t Band[4] = {0, 0, 0, 160};
        DrawFilledRect(x - 10, x + rowsWidth + 10, panelY + ArrowYOf(FirstRowEntry) - 2,
                       panelY + ArrowYOf(FirstRowEntry + RowCount() - 1) + ArrowHeight + 2, Band);
    }
    for (int32_t k = 0; labelFont != nullptr && k < RowCount(); ++k)
    {
        const char* label = RowLabel(k);
        const int32_t x = panelX + PanelSize + RowGap;
        const int32_t top = panelY + ArrowYOf(FirstRowEntry + k);
        const int32_t baseline = top + (ArrowHeight + labelFont->ascent - labelFont->descent) / 2;
        labelFont->Print(x, baseline, label);
    }
    BeginOverlayQuads();
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    DrawTexturedQuad(textures[Arrow], arrowLeft, arrowLeft + ArrowWidth, panelY + arrowY,
                     panelY + arrowY + ArrowHeight);
    glDisable(GL_BLEND);
    EndOverlayQuads();
}
