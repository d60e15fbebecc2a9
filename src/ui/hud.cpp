// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/hud.h"

#include "ai/computer_player.h"
#include "assets/image.h"
#include "assets/texture.h"
#include "common/error.h"
#include "common/gl_window.h"
#include "common/match_state.h"
#include "common/net_status.h"
#include "common/replay_state.h"
#include "common/settings.h"
#include "common/translate.h"
#include "ui/console.h"
#include "ui/hud_lines.h"
#include "ui/overlay_quad.h"

#include <algorithm>
#include <string>
#include <vector>

std::unique_ptr<CHud> hud;

namespace
{
const char* const RedFrameFile = "Assets/redavatar.tga";
const char* const GreenFrameFile = "Assets/greenavatar.tga";

const char* const HudFace = "Arial Black";
constexpr int32_t SmallFontWeight = 400;
constexpr int32_t LargeFontWeight = 600;
constexpr uint8_t TextColour[3] = {225, 250, 65};

// Text places inside a panel, in panel-picture pixels (scaled with it).
constexpr int32_t RedTextOffsetX = 155; // right of the avatar
constexpr int32_t GreenTextOffsetX = 10;
constexpr int32_t NameOffsetY = 130;
constexpr int32_t TakenOffsetY = 80;
// A side the computer plays shows its strength under the name, both
// between the panel's rule and its bottom edge.
constexpr int32_t StrengthNameOffsetY = 114;
constexpr int32_t StrengthOffsetY = 142;
constexpr int32_t PanelTextWidth = 135; // from the text's left to the frame's edge

constexpr int32_t BandPadding = 6;    // around a text on its band
constexpr int32_t HighlightWidth = 3; // the lit panel's outline
constexpr uint8_t BandColour[4] = {0, 0, 0, 150};
constexpr uint8_t DimColour[4] = {0, 0, 0, 120};
constexpr uint8_t LitColour[4] = {TextColour[0], TextColour[1], TextColour[2], 255};
constexpr uint8_t WinnerBandColour[4] = {10, 10, 30, 200};
constexpr uint8_t ButtonColour[4] = {60, 70, 110, 230};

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
    return std::make_unique<CBitmapFont>(HudFace, size, weight, italic, TextColour[0],
                                         TextColour[1], TextColour[2]);
}

// Makes the font again at `size` when its cell height differs; a font that
// cannot be made keeps what it had.
void Resize(CBitmapFont* font, int32_t size, int32_t weight, bool italic)
{
    // An unchanged height returns early, which spares recompiling 96 lists on every Layout. Weight
    // and slant need no test, as Layout passes each font the same ones it was made with.
    if (font == nullptr || font->lineHeight == size)
    {
        return;
    }
    try
    {
        font->Create(HudFace, size, weight, italic);
    }
    catch (const CERROR&)
    {
    }
}

// The move list's font, in a face whose letters line up in columns.
constexpr const char* ListFace = "Courier New";
constexpr int32_t ListFontWeight = 700;
constexpr int32_t SmallestListSize = 10;
// As wide as a line of the list gets: a die's six steps with both marks.
constexpr const char* LongestListLine = "999. R8 UUUUUU x#";

int32_t ListFontSize(const HudLayout& layout)
{
    return std::clamp(layout.textSize * 3 / 5, SmallestListSize, 18);
}

int32_t ListTextWidth(const HudLayout& layout)
{
    return layout.moveListArea.right - layout.moveListArea.left - 2 * CHud::ListPadding;
}

std::unique_ptr<CBitmapFont> MakeListFont(int32_t size)
{
    return std::make_unique<CBitmapFont>(ListFace, size, ListFontWeight, false, TextColour[0],
                                         TextColour[1], TextColour[2]);
}

// Makes the list's font again at `size`, then smaller while its longest
// line is wider than the list's place leaves for it; a font that cannot be
// made keeps what it had.
void ResizeListFont(CBitmapFont* font, int32_t size, int32_t width)
{
    if (font == nullptr)
    {
        return;
    }
    try
    {
        for (;;)
        {
            if (font->lineHeight != size)
            {
                font->Create(ListFace, size, ListFontWeight, false);
            }
            const int32_t longest = font->TextWidth(LongestListLine);
            if (longest <= width || size <= SmallestListSize)
            {
                return;
            }
            size = std::max(SmallestListSize, std::min(size - 1, size * width / longest));
        }
    }
    catch (const CERROR&)
    {
    }
}

int32_t Scaled(int32_t pixels, float scale)
{
    return static_cast<int32_t>(static_cast<float>(pixels) * scale);
}

// `text` itself when it fits `width` pixels of `font`; else a copy cut to
// fit, ".." marking the cut, which holds until the next cut: print it first.
const std::string& Fitted(const CBitmapFont& font, const std::string& text, int32_t width)
{
    if (font.TextWidth(text) <= width)
    {
        // This refers to the caller's string. For a temporary such as TurnText() it is valid only
        // until the end of the full expression, so callers print in the same statement.
        return text;
    }
    static std::string cut; // kept, so that a cut reuses the last one's storage
    cut.assign(text);
    cut += "..";
    // Each pass takes out the character before the dots: "Anna.." becomes "Ann..". At worst only
    // ".." is left, even if that is still too wide.
    while (cut.size() > 2 && font.TextWidth(cut) > width)
    {
        cut.erase(cut.size() - 3, 1);
    }
    return cut;
}

void DrawBand(const HudRect& r, const uint8_t (&colour)[4])
{
    DrawFilledRect(r.left, r.right, r.top, r.bottom, colour);
}

void DrawOutline(const HudRect& r, int32_t w, const uint8_t (&colour)[4])
{
    // The strips lie outside the rectangle. The top and bottom ones also cover the corners and the
    // side ones stop between them, so no pixel is painted twice, which a translucent colour would
    // show.
    DrawFilledRect(r.left - w, r.right + w, r.top - w, r.top, colour);
    DrawFilledRect(r.left - w, r.right + w, r.bottom, r.bottom + w, colour);
    DrawFilledRect(r.left - w, r.left, r.top, r.bottom, colour);
    DrawFilledRect(r.right, r.right + w, r.top, r.bottom, colour);
}

// A line on its band, centred on `centreX`.
void PrintOnBand(const CBitmapFont& font, const std::string& text, int32_t centreX,
                 int32_t baseline, const uint8_t (&band)[4])
{
    const HudRect r = CHud::CentredLine(font, text, centreX, baseline);
    DrawBand(r, band);
    font.Print(r.left + BandPadding, baseline, text);
}
// The chat box goes where the layout keeps room for it beside the board.
void PlaceChatPanel(const HudLayout& layout)
{
    const HudRect& area = layout.chatArea;
    if (chatBox != nullptr && area.right > area.left)
    {
        chatBox->SetGeometry(area.top, area.left, area.right - area.left, area.bottom - area.top);
    }
}
} // namespace

int32_t TakenCount(int side)
{
    if (side != RedSide && side != GreenSide)
    {
        return 0;
    }
    const CMatch& match = matchSession->Match();
    int32_t taken = 0;
    for (int index = 0; index < PiecesPerSide; ++index)
    {
        taken += match.Piece(1 - side, index).captured ? 1 : 0;
    }
    return taken;
}

std::string CHud::MovesLeftText(int32_t movesLeft)
{
    return TextFormat(P_("%d move left", "%d moves left", movesLeft), movesLeft);
}

std::string CHud::PieceText(int32_t index)
{
    if (index == KeyIndex)
    {
        return _("Key");
    }
    return TextFormat(_("Die %d"), index < KeyIndex ? index + 1 : index);
}

std::string CHud::StrengthText(int side)
{
    return matchSession->ComputerPlays(side) ? StrengthName(matchSession->PlayedBy(side)) : "";
}

std::string CHud::TurnText()
{
    if (!netStatus->waiting.empty())
    {
        return netStatus->waiting;
    }
    const int side = matchSession->Match().SideToMove();
    if (matchSession->ComputerPlays(side))
    {
        return TextFormat(_("Computer (%s) to move"), StrengthText(side));
    }
    const std::string name = settings.GetPlayerName(side);
    if (!settings.network.networkGame)
    {
        return TextFormat(_("%s to move"), name);
    }
    return matchSession->PlayedHere(side) ? _("Your move") : name + "'s move";
}

std::string CHud::DemonstrationText(int seconds)
{
    return TextFormat(_("Next match in %d s, a key or click: the menu"), seconds);
}

std::string CHud::TurnNote()
{
    return ComputerThinking(matchSession->Match().SideToMove()) ? ThinkingText : "";
}

HudRect CHud::CentredLine(const CBitmapFont& font, const std::string& text, int32_t centreX,
                          int32_t baseline)
{
    // A text 100 wide centred on 400 gives a width of 112, from 344 to 456. Above and below only
    // half the padding is added, 3 pixels beyond ascent and descent.
    const int32_t width = font.TextWidth(text) + 2 * BandPadding;
    const int32_t left = centreX - width / 2;
    return {left, left + width, baseline - font.ascent - BandPadding / 2,
            baseline + font.descent + BandPadding / 2};
}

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
    const int32_t w = mainWindow != nullptr ? mainWindow->width : 800;
    const int32_t h = mainWindow != nullptr ? mainWindow->height : 600;
    layout = ComputeHudLayout(w, h);
    PlaceChatPanel(layout);
    try
    {
        smallFont = MakeHudFont(layout.textSize, SmallFontWeight, false);
        largeFont = MakeHudFont(layout.winnerSize, LargeFontWeight, true);
        nameFont = MakeHudFont(layout.nameSize, SmallFontWeight, false);
        listFont = MakeListFont(ListFontSize(layout));
        ResizeListFont(listFont.get(), ListFontSize(layout), ListTextWidth(layout));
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
    const int32_t h = mainWindow != nullptr ? mainWindow->height : 0;
    layout = ComputeHudLayout(w, h);
    redPanel = layout.redPanel;
    redAvatar = layout.redAvatar;
    greenPanel = layout.greenPanel;
    greenAvatar = layout.greenAvatar;
    Resize(smallFont.get(), layout.textSize, SmallFontWeight, false);
    Resize(largeFont.get(), layout.winnerSize, LargeFontWeight, true);
    Resize(nameFont.get(), layout.nameSize, SmallFontWeight, false);
    ResizeListFont(listFont.get(), ListFontSize(layout), ListTextWidth(layout));
    PlaceWinnerBand();
    PlaceChatPanel(layout);
}

// The band across the middle: the winner line, and under it the three
// choices side by side.
void CHud::PlaceWinnerBand()
{
    const int32_t w = mainWindow != nullptr ? mainWindow->width : 0;
    const int32_t h = mainWindow != nullptr ? mainWindow->height : 0;
    const int32_t winnerLine = largeFont->ascent + largeFont->descent;
    const int32_t buttonLine = smallFont->ascent + smallFont->descent + 2 * BandPadding;
    // The winner, how the match ended, then the two buttons.
    const int32_t endingLine = smallFont->ascent + smallFont->descent;
    const int32_t bandHeight = winnerLine + endingLine + buttonLine + 5 * BandPadding;
    winnerBand = {0, w, h / 2 - bandHeight / 2, h / 2 - bandHeight / 2 + bandHeight};
    const int32_t buttonTop = winnerBand.top + winnerLine + endingLine + 3 * BandPadding;
    const int32_t gap = 4 * BandPadding;
    const int32_t playWidth = smallFont->TextWidth(_(PlayAgainText)) + 2 * BandPadding;
    const int32_t replayWidth = smallFont->TextWidth(_(ReplayText)) + 2 * BandPadding;
    const int32_t menuWidth = smallFont->TextWidth(_(MainMenuText)) + 2 * BandPadding;
    int32_t left = w / 2 - (playWidth + gap + replayWidth + gap + menuWidth) / 2;
    playAgainButton = {left, left + playWidth, buttonTop, buttonTop + buttonLine};
    left += playWidth + gap;
    replayButton = {left, left + replayWidth, buttonTop, buttonTop + buttonLine};
    left += replayWidth + gap;
    mainMenuButton = {left, left + menuWidth, buttonTop, buttonTop + buttonLine};
    // The answers: under the turn line and the note that may follow it.
    const HudRect& turn = layout.turnArea;
    const int32_t answerTop = turn.bottom + (turn.bottom - turn.top) + BandPadding;
    const int32_t acceptWidth = smallFont->TextWidth(AcceptText) + 2 * BandPadding;
    const int32_t declineWidth = smallFont->TextWidth(DeclineText) + 2 * BandPadding;
    const int32_t answersLeft = w / 2 - (acceptWidth + gap + declineWidth) / 2;
    acceptButton = {answersLeft, answersLeft + acceptWidth, answerTop, answerTop + buttonLine};
    declineButton = {answersLeft + acceptWidth + gap, answersLeft + acceptWidth + gap + declineWidth,
                     answerTop, answerTop + buttonLine};
}

const CBitmapFont* CHud::FontOfSize(int32_t size) const
{
    auto found = fittedFonts.find(size);
    if (found == fittedFonts.end())
    {
        std::unique_ptr<CBitmapFont> font;
        try
        {
            font = MakeHudFont(size, SmallFontWeight, false);
        }
        catch (const CERROR&)
        {
            // Kept as null: the size is not tried again.
        }
        found = fittedFonts.emplace(size, std::move(font)).first;
    }
    return found->second.get();
}

const CBitmapFont& CHud::FittingFont(const CBitmapFont& full, const std::string& text,
                                     int32_t width) const
{
    const int32_t fullWidth = full.TextWidth(text);
    if (fullWidth <= width || full.lineHeight <= SmallestFittedSize)
    {
        return full;
    }
    // Widths grow about as the size does: start near the size that fits and
    // step down until one does.
    int32_t size = std::clamp(full.lineHeight * width / std::max(fullWidth, 1) + 1,
                              SmallestFittedSize, full.lineHeight - 1);
    const CBitmapFont* smallest = &full;
    for (; size >= SmallestFittedSize; --size)
    {
        const CBitmapFont* font = FontOfSize(size);
        if (font == nullptr)
        {
            continue;
        }
        smallest = font;
        if (font->TextWidth(text) <= width)
        {
            return *font;
        }
    }
    return *smallest;
}

void CHud::Draw() const
{
    DrawPictures();
    DrawPanelTexts();
    // The in-game menu's rows stand where the list does: the list waits
    // under a menu until play comes back.
    if (moveListShown && (screen == nullptr || screen->mode != InGameMenu))
    {
        DrawMoveList();
    }
    // A replay keeps its buttons and its line when it reaches the end.
    const bool over = matchSession->Match().IsOver();
    if (over)
    {
        DrawWinner();
    }
    if (replayState.active)
    {
        DrawReplayButtons();
    }
    if (!over || replayState.active)
    {
        DrawTurnAndStatus();
    }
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
    // The side to move has its panel lit; the other's is dimmed. After a
    // win the winner's stays lit.
    const CMatch& match = matchSession->Match();
    const bool redLit =
        (IsSide(match.Winner()) ? match.Winner() : match.SideToMove()) == RedSide;
    DrawOutline(redLit ? redPanel : greenPanel, HighlightWidth, LitColour);
    DrawBand(redLit ? greenPanel : redPanel, DimColour);
}

void CHud::DrawPanelTexts() const
{
    const float s = layout.panelScale;
    const int32_t textWidth = Scaled(PanelTextWidth, s);
    const struct
    {
        int side;
        int32_t x;
        const HudRect& panel;
    } sides[2] = {{RedSide, redPanel.left + Scaled(RedTextOffsetX, s), redPanel},
                  {GreenSide, greenPanel.left + Scaled(GreenTextOffsetX, s), greenPanel}};
    for (const auto& side : sides)
    {
        const std::string strength = StrengthText(side.side);
        const int32_t nameY = strength.empty() ? NameOffsetY : StrengthNameOffsetY;
        const std::string& name = settings.GetPlayerName(side.side);
        const CBitmapFont& nameFitted = FittingFont(*nameFont, name, textWidth);
        nameFitted.Print(side.x, side.panel.top + Scaled(nameY, s),
                         Fitted(nameFitted, name, textWidth));
        const std::string taken = TakenText(TakenCount(side.side));
        const CBitmapFont& takenFitted = FittingFont(*nameFont, taken, textWidth);
        takenFitted.Print(side.x, side.panel.top + Scaled(TakenOffsetY, s),
                          Fitted(takenFitted, taken, textWidth));
        if (!strength.empty())
        {
            const CBitmapFont& strengthFitted = FittingFont(*nameFont, strength, textWidth);
            strengthFitted.Print(side.x, side.panel.top + Scaled(StrengthOffsetY, s),
                                 Fitted(strengthFitted, strength, textWidth));
        }
    }
}

void CHud::DrawTurnAndStatus() const
{
    const HudRect& turn = layout.turnArea;
    const int32_t lineHeight = (turn.bottom - turn.top);
    if (!matchSession->Match().IsOver())
    {
        DrawTurnLine();
    }
    // A replay's buttons take the lowest line.
    const HudRect& status = layout.statusArea;
    const std::vector<std::string>& lines = HudStatusLines();
    int32_t baseline = status.bottom - (lineHeight - smallFont->ascent + smallFont->descent) / 2 -
                       (replayState.active ? lineHeight : 0);
    for (auto line = lines.rbegin(); line != lines.rend(); ++line)
    {
        const int32_t lineWidth = status.right - status.left - 2 * BandPadding;
        const CBitmapFont& lineFont = FittingFont(*smallFont, *line, lineWidth);
        PrintOnBand(lineFont, Fitted(lineFont, *line, lineWidth), (status.left + status.right) / 2,
                    baseline, BandColour);
        baseline -= lineHeight;
    }
}

void CHud::DrawTurnLine() const
{
    const HudRect& turn = layout.turnArea;
    const int32_t centre = (turn.left + turn.right) / 2;
    const int32_t lineHeight = (turn.bottom - turn.top);
    const std::string turnText = TurnText();
    const int32_t turnWidth = turn.right - turn.left - 2 * BandPadding;
    const int32_t turnBaseline =
        turn.top + (lineHeight + smallFont->ascent - smallFont->descent) / 2;
    const CBitmapFont& turnFont = FittingFont(*smallFont, turnText, turnWidth);
    PrintOnBand(turnFont, Fitted(turnFont, turnText, turnWidth), centre, turnBaseline, BandColour);
    // The note goes on its own band under the turn line, which it would not
    // fit beside in a small window.
    const std::string note = TurnNote();
    if (!note.empty())
    {
        const CBitmapFont& noteFont = FittingFont(*smallFont, note, turnWidth);
        PrintOnBand(noteFont, Fitted(noteFont, note, turnWidth), centre, turnBaseline + lineHeight,
                    BandColour);
    }

    // The other player's offer waits: its two answers, as buttons.
    if (matchSession->HasPendingOffer() && !matchSession->PendingOfferMadeHere())
    {
        for (const auto& [button, label] :
             {std::pair{&acceptButton, AcceptText}, std::pair{&declineButton, DeclineText}})
        {
            DrawBand(*button, ButtonColour);
            smallFont->Print(button->left + BandPadding,
                             button->top + BandPadding + smallFont->ascent, label);
        }
    }
}

// The winner's name, centred by its measured width on a band across the
// middle, and the three choices under it (Enter, R and Esc, or a click);
// a replay's own buttons stand in for them.
void CHud::DrawWinner() const
{
    DrawBand(winnerBand, WinnerBandColour);
    const CMatch& match = matchSession->Match();
    const std::string text = match.IsDrawn() ? std::string(DrawText)
                                             : WinnerText(settings.GetPlayerName(match.Winner()));
    const int32_t w = winnerBand.right - winnerBand.left;
    const CBitmapFont& titleFont = FittingFont(*largeFont, text, w - 4 * BandPadding);
    titleFont.Print(w / 2 - titleFont.TextWidth(text) / 2,
                    winnerBand.top + BandPadding + largeFont->ascent, text);
    const std::string how = EndingText(match.Ending(), settings.GetPlayerName(RedSide),
                                       settings.GetPlayerName(GreenSide), match.Winner());
    const CBitmapFont& howFont = FittingFont(*smallFont, how, w - 4 * BandPadding);
    howFont.Print(w / 2 - howFont.TextWidth(how) / 2,
                  winnerBand.top + 2 * BandPadding + largeFont->ascent + largeFont->descent +
                      smallFont->ascent,
                  how);
    if (replayState.active)
    {
        return;
    }
    const int secondsLeft = DemonstrationSecondsLeft();
    if (secondsLeft > 0)
    {
        // A demonstration goes on by itself; any key or click leaves it.
        PrintOnBand(*smallFont,
                    Fitted(*smallFont, DemonstrationText(secondsLeft), w - 4 * BandPadding), w / 2,
                    playAgainButton.top + BandPadding + smallFont->ascent, ButtonColour);
        return;
    }
    for (const auto& [button, label] :
         {std::pair{&playAgainButton, _(PlayAgainText)}, std::pair{&replayButton, _(ReplayText)},
          std::pair{&mainMenuButton, _(MainMenuText)}})
    {
        DrawBand(*button, ButtonColour);
        smallFont->Print(button->left + BandPadding, button->top + BandPadding + smallFont->ascent,
                         label);
    }
}

std::string CHud::EndingText(MatchEnding ending, const std::string& redName,
                             const std::string& greenName, int winner)
{
    switch (ending)
    {
    case MatchEnding::KeyTaken:
        return "Key taken";
    case MatchEnding::KeyHome:
        return "Key home";
    case MatchEnding::Resigned:
        return (winner == RedSide ? greenName : redName) + " resigned";
    case MatchEnding::AgreedDraw:
        return "Draw agreed";
    case MatchEnding::NoMoves:
        return "No moves left to either side";
    default:
        return {};
    }
}
