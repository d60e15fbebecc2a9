// SPDX-License-Identifier: GPL-3.0-or-later
// The menu's pictures and drawing.
#include "assets/image.h"
#include "assets/texture.h"
#include "common/error.h"
#include "common/frame_timer.h"
#include "common/translate.h"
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

namespace
{
// The panels' labels are part of their pictures: each language has its own
// beside the English ones (Assets/de/mainmenu.tga), used when the catalogue
// in use is of that language and the picture is there.
void LoadPicture(CImage& image, int32_t index, const std::string& language)
{
    const bool panel = index == CMenu::MainPanel || index == CMenu::InGamePanel;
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
        const int32_t top = panelY + FirstArrowY - ArrowStep;
        constexpr uint8_t Band[4] = {0, 0, 0, 160};
        DrawFilledRect(resumeTextX - ResumeArrowGap - 10, resumeTextX + labelWidth + 12, top - 4,
                       top + ArrowHeight + 4, Band);
        const int32_t baseline = top + (ArrowHeight + labelFont->ascent - labelFont->descent) / 2;
        labelFont->Print(resumeTextX, baseline, label);
    }
    BeginOverlayQuads();
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    DrawTexturedQuad(textures[Arrow], arrowLeft, arrowLeft + ArrowWidth, panelY + arrowY,
                     panelY + arrowY + ArrowHeight);
    glDisable(GL_BLEND);
    EndOverlayQuads();
}
