// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/menu.h"

#include "audio/sound_player.h"
#include "common/settings.h"
#include "common/translate.h"
#include "ui/hud.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <vector>

CMenu* menu = nullptr;
float arrowOffset = 0.0f;
int32_t arrowDirection = 1;

namespace
{
// The rows beside the panels, in their order: every menu entry that is
// text rather than painted lives here.
struct CMenuRow
{
    CMenu::Row row;
    const char* label;
};
constexpr CMenuRow MainRows[] = {{CMenu::Row::SaveMatch, N_("Save match")},
                                 {CMenu::Row::OpenMatch, N_("Open match")},
                                 {CMenu::Row::HowToPlay, N_("How to play")}};
constexpr CMenuRow InGameRows[] = {
    {CMenu::Row::SaveMatch, N_("Save match")},
    {CMenu::Row::OpenMatch, N_("Open match")},
    {CMenu::Row::TakeBack, N_("Take back")},
    {CMenu::Row::OfferDraw, N_("Offer a draw")},
    {CMenu::Row::Resign, N_("Resign")},
};
} // namespace

CMenu::CMenu(int32_t windowWidth, int32_t windowHeight)
    : width(windowWidth), height(windowHeight), arrowY(ArrowTop(MainEntryCount, 0))
{
}

int32_t CMenu::EntryStep(int32_t count)
{
    // As the art generator paints the labels (tools/assetgen, MenuPanel).
    if (count > 4)
    {
        return 46;
    }
    return count > 3 ? 56 : 75;
}

int32_t CMenu::ArrowTop(int32_t count, int32_t entry)
{
    constexpr int32_t ArrowMiddle = 15;
    return PanelSize / 2 + ((2 * entry - (count - 1)) * EntryStep(count)) / 2 - ArrowMiddle;
}

float CMenu::Scale() const
{
    return std::max(1.0f, static_cast<float>(height) / BaseHeight);
}

int32_t CMenu::PanelPixels() const
{
    return static_cast<int32_t>(std::lround(PanelSize * Scale()));
}

int32_t CMenu::Entries() const
{
    if (inGame)
    {
        return InGameEntryCount;
    }
    switch (page)
    {
    case StrengthPage:
        return StrengthEntryCount;
    case NetworkPage:
        return NetworkEntryCount;
    default:
        return MainEntryCount;
    }
}

int32_t CMenu::FirstEntry() const
{
    if (inGame)
    {
        return 0;
    }
    if (HasResume())
    {
        return ResumeEntry;
    }
    switch (page)
    {
    case StrengthPage:
        // Easy, Medium, Hard are the entries 0 to 2.
        return std::clamp<int32_t>(settings.players.computerStrength - ComputerEasy, 0, 2);
    case NetworkPage:
        return settings.network.hostGame ? 0 : 1;
    default:
        if (settings.network.networkGame)
        {
            return 2; // "Network game"
        }
        // "Play the computer" when a side was the computer's, else "Two
        // players here".
        return settings.players.playedBy[0] != Person || settings.players.playedBy[1] != Person ? 0 : 1;
    }
}

int32_t CMenu::RowCount() const
{
    if (inGame)
    {
        return static_cast<int32_t>(std::size(InGameRows));
    }
    return page == MainPage ? static_cast<int32_t>(std::size(MainRows)) : 0;
}

CMenu::Row CMenu::RowAt(int32_t k) const
{
    const int32_t at = std::clamp(k, 0, std::max(RowCount() - 1, 0));
    return inGame ? InGameRows[at].row : MainRows[at].row;
}

const char* CMenu::RowLabel(int32_t k) const
{
    const int32_t at = std::clamp(k, 0, std::max(RowCount() - 1, 0));
    return _(inGame ? InGameRows[at].label : MainRows[at].label);
}

int32_t CMenu::ArrowYOf(int32_t entry) const
{
    if (entry == ResumeEntry)
    {
        return ResumeArrowTop; // above the panel
    }
    if (IsRow(entry))
    {
        constexpr int32_t ArrowMiddle = 15;
        return PanelSize / 2 - (RowCount() * RowStep) / 2 + (entry - FirstRowEntry) * RowStep +
               RowStep / 2 - ArrowMiddle;
    }
    return ArrowTop(Entries(), entry);
}

std::string CMenu::RowLabel() const
{
    if (inGame)
    {
        return moveListShown ? _("Hide the move list (L)") : _("Show the move list (L)");
    }
    return resumeLabel;
}

void CMenu::ShowPage(int32_t shown)
{
    page = shown >= MainPage && shown <= NetworkPage ? shown : MainPage;
    Select(FirstEntry());
}

namespace
{
// Every entry of the menu in the order Up and Down go through them: the row
// above the panel while shown, the panel's entries, then the rows beside it.
std::vector<int32_t> EntryOrder(const CMenu& m)
{
    std::vector<int32_t> order;
    if (m.HasRow())
    {
        order.push_back(CMenu::ResumeEntry);
    }
    for (int32_t entry = 0; entry < m.Entries(); ++entry)
    {
        order.push_back(entry);
    }
    for (int32_t k = 0; k < m.RowCount(); ++k)
    {
        order.push_back(CMenu::FirstRowEntry + k);
    }
    return order;
}

int32_t Neighbour(const CMenu& m, int32_t by)
{
    const std::vector<int32_t> order = EntryOrder(m);
    const auto at = std::find(order.begin(), order.end(), m.selected);
    const auto count = static_cast<int32_t>(order.size());
    const int32_t index = at == order.end() ? 0 : static_cast<int32_t>(at - order.begin());
    return order[static_cast<size_t>((index + by + count) % count)];
}
} // namespace

void CMenu::MoveUp()
{
    PlaySound(SoundEvent::MenuMove);
    Select(Neighbour(*this, -1));
}

void CMenu::MoveDown()
{
    PlaySound(SoundEvent::MenuMove);
    Select(Neighbour(*this, 1));
}

void CMenu::Select(int32_t entry)
{
    const bool known = entry == ResumeEntry ? HasRow()
                                            : IsRow(entry) || (entry >= 0 && entry < Entries());
    if (!known)
    {
        return;
    }
    selected = entry;
    arrowY = ArrowYOf(entry);
}

int32_t CMenu::EntryAt(int32_t x, int32_t y) const
{
    // The labels are painted at the arrow's heights; each entry answers over
    // the panel's inner width, from half a step above its arrow's middle to
    // half a step below. The point is taken back to an unscaled panel.
    constexpr int32_t ArrowMiddle = 15;
    constexpr int32_t SideInset = 15;
    const float scale = Scale();
    const float px = static_cast<float>(x - PanelLeft()) / scale;
    const float py = static_cast<float>(y - PanelTop()) / scale;
    if (HasRow())
    {
        const float middle = static_cast<float>(ResumeArrowTop + ArrowMiddle);
        // Across the label and its arrow once drawn, else the panel's width.
        const float from = labelWidth > 0 ? static_cast<float>(resumeTextX - PanelLeft()) / scale -
                                                static_cast<float>(ResumeArrowGap)
                                          : static_cast<float>(SideInset);
        const float to = labelWidth > 0
                             ? static_cast<float>(resumeTextX + labelWidth - PanelLeft()) / scale
                             : static_cast<float>(PanelSize - SideInset);
        if (py >= middle - ResumeBand / 2.0f && py < middle + ResumeBand / 2.0f && px >= from &&
            px < to)
        {
            return ResumeEntry;
        }
    }
    // A row answers right of the panel, across its arrow and its text.
    if (px >= PanelSize + RowGap - ResumeArrowGap)
    {
        for (int32_t k = 0; k < RowCount(); ++k)
        {
            const float middle = static_cast<float>(ArrowYOf(FirstRowEntry + k) + ArrowMiddle);
            if (py >= middle - RowStep / 2.0f && py < middle + RowStep / 2.0f)
            {
                return FirstRowEntry + k;
            }
        }
        return -1;
    }
    if (px < SideInset || px >= PanelSize - SideInset)
    {
        return -1;
    }
    const int32_t count = Entries();
    const int32_t step = EntryStep(count);
    for (int32_t entry = 0; entry < count; ++entry)
    {
        const float middle = static_cast<float>(ArrowTop(count, entry) + ArrowMiddle);
        if (py >= middle - step / 2.0f && py < middle + step / 2.0f)
        {
            return entry;
        }
    }
    return -1;
}
