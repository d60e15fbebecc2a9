// SPDX-License-Identifier: GPL-3.0-or-later
// The menu's pictures and drawing.
#include "assets/image.h"
#include "assets/texture.h"
#include "common/error.h"
#include "common/frame_timer.h"
#include "common/settings.h"
#include "common/translate.h"
#include "ui/bitmap_font.h"
#include "ui/how_to_play.h"
#include "ui/menu.h"
#include "ui/overlay_quad.h"

#include <algorithm>
#include <cmath>

namespace
{
const char* const PictureFiles[CMenu::TextureCount] = {
    "Assets/menubgr.tga", "Assets/mainmenu.tga",     "Assets/ingamemenu.tga",
    "Assets/arrow.tga",   "Assets/strengthmenu.tga", "Assets/networkmenu.tga"};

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

namespace
{
// The panels' labels are part of their pictures: each language has its own
// beside the English ones (Assets/de/mainmenu.tga), used when the catalogue
// in use is of that language and the picture is there.
void LoadPicture(CImage& image, int32_t index, const std::string& language)
{
    const bool panel = index == CMenu::MainPanel || index == CMenu::InGamePanel ||
                       index == CMenu::StrengthPanel || index == CMenu::NetworkPanel;
    if (panel && !language.empty())
    {
        const std::string file = PictureFiles[index];
        const size_t slash = file.find('/');
        try
        {
            image.Load(file.substr(0, slash + 1) + language + file.substr(slash));
            return;
        }
        catch (const CERROR&)
        {
            image.ReleasePixels(); // the English one then
        }
    }
    image.Load(PictureFiles[index]);
}
} // namespace

void CMenu::LoadPictures()
{
    MenuPictures pictures;
    const std::string language = CatalogueLanguage();
    for (int32_t i = 0; i < TextureCount; ++i)
    {
        LoadPicture(pictures.images[i], i, language);
    }
    picturesGeneration = LanguageGeneration();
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
            labelFontSize = LabelSize;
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
    // Going right at 19.9, a frame of 0.1 s draws 23.9; the next call clamps to 20, turns round
    // and gives 16.
    arrowOffset += static_cast<float>(arrowDirection) * ArrowSpeed * seconds;
}

void CMenu::Draw()
{
    // A language chosen since the panels were made brings its own panels.
    if (picturesGeneration != LanguageGeneration() && textures[0] != 0)
    {
        try
        {
            LoadPictures();
        }
        catch (const CERROR&)
        {
            picturesGeneration = LanguageGeneration(); // the old ones stay
        }
    }
    const float scale = Scale();
    const auto scaled = [scale](float size)
    { return static_cast<int32_t>(std::lround(size * scale)); };
    const int32_t size = PanelPixels();
    panelX = PanelLeft();
    panelY = PanelTop();
    AdvanceArrow(frameTimer.frameSeconds);
    // The label font follows the window's scale.
    if ((HasRow() || RowCount() > 0) &&
        (labelFont == nullptr || labelFontSize != scaled(LabelSize)))
    {
        try
        {
            CBitmapFont* font =
                new CBitmapFont(LabelFace, scaled(LabelSize), 700, false, 255, 236, 170);
            delete labelFont;
            labelFont = font;
            labelFontSize = scaled(LabelSize);
        }
        catch (const CERROR&)
        {
            labelFontSize = scaled(LabelSize); // the old font, or none, stays
        }
    }
    // The row's label above the panel is centred across the window with its
    // arrow before it, as wide as it needs.
    const bool resumeRow = HasRow() && labelFont != nullptr;
    const std::string label = RowLabel();
    const int32_t gap = scaled(ResumeArrowGap);
    if (resumeRow)
    {
        labelWidth = labelFont->TextWidth(label);
        resumeTextX = std::max(gap + scaled(ArrowWidth + 10), (width - labelWidth + gap) / 2);
    }
    const int32_t swing = scaled(arrowOffset);
    int32_t arrowLeft = panelX + swing + scaled(ArrowLeft);
    if (selected == ResumeEntry)
    {
        arrowLeft = resumeTextX - gap + swing;
    }
    else if (IsRow(selected))
    {
        arrowLeft = panelX + size + scaled(RowGap) - gap + swing;
    }

    BeginOverlayQuads();
    GLuint panel = textures[InGamePanel];
    if (!inGame)
    {
        glDisable(GL_BLEND);
        DrawTexturedQuad(textures[Background], 0, width, 0, height);
        panel = textures[page == StrengthPage  ? StrengthPanel
                         : page == NetworkPage ? NetworkPanel
                                               : MainPanel];
    }
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    DrawTexturedQuad(panel, panelX, panelX + size, panelY, panelY + size);
    glDisable(GL_BLEND);
    EndOverlayQuads();
    if (resumeRow)
    {
        // The label on a dark band across its arrow's height, its baseline
        // low enough that the letters sit in the band's middle.
        const int32_t top = panelY + scaled(ResumeArrowTop);
        const int32_t arrowHeight = scaled(ArrowHeight);
        constexpr uint8_t Band[4] = {0, 0, 0, 160};
        DrawFilledRect(resumeTextX - gap - scaled(10), resumeTextX + labelWidth + scaled(12),
                       top - scaled(4), top + arrowHeight + scaled(4), Band);
        const int32_t baseline = top + (arrowHeight + labelFont->ascent - labelFont->descent) / 2;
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
        const int32_t x = panelX + size + scaled(RowGap);
        constexpr uint8_t Band[4] = {0, 0, 0, 160};
        DrawFilledRect(x - scaled(10), x + rowsWidth + scaled(10),
                       panelY + scaled(ArrowYOf(FirstRowEntry)) - scaled(2),
                       panelY + scaled(ArrowYOf(FirstRowEntry + RowCount() - 1) + ArrowHeight) +
                           scaled(2),
                       Band);
    }
    for (int32_t k = 0; labelFont != nullptr && k < RowCount(); ++k)
    {
        const char* rowLabel = RowLabel(k);
        const int32_t x = panelX + size + scaled(RowGap);
        const int32_t top = panelY + scaled(ArrowYOf(FirstRowEntry + k));
        const int32_t baseline =
            top + (scaled(ArrowHeight) + labelFont->ascent - labelFont->descent) / 2;
        labelFont->Print(x, baseline, rowLabel);
    }
    BeginOverlayQuads();
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    const int32_t arrowTop = panelY + scaled(arrowY);
    DrawTexturedQuad(textures[Arrow], arrowLeft, arrowLeft + scaled(ArrowWidth), arrowTop,
                     arrowTop + scaled(ArrowHeight));
    glDisable(GL_BLEND);
    EndOverlayQuads();
    // The line that offers "How to play", until it has been seen.
    if (!inGame && page == MainPage && !settings.display.howToPlayOffered)
    {
        DrawHowToPlayOffer(width, height);
    }
}
