// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/menu.h"

#include "audio/sound_player.h"
#include "ui/hud.h"

#include <algorithm>
#include <iterator>
#include <vector>

CMenu* menu = nullptr;
float arrowOffset = 0.0f;
int32_t arrowDirection = 1;

namespace
{
// The rows under the panels, in their order: every menu entry that is
// text rather than painted lives here.
struct CMenuRow
{
    CMenu::Row row;
    const char* label;
};
constexpr CMenuRow MainRows[] = {{CMenu::Row::SaveMatch, "Save match"},
                                 {CMenu::Row::OpenMatch, "Open match"}};
constexpr CMenuRow InGameRows[] = {
    {CMenu::Row::SaveMatch, "Save match"},
    {CMenu::Row::OpenMatch, "Open match"},
    {CMenu::Row::TakeBack, "Take back"},
    {CMenu::Row::OfferDraw, "Offer a draw"},
    {CMenu::Row::Resign, "Resign"},
};
} // namespace

CMenu::CMenu(int32_t windowWidth, int32_t windowHeight) : width(windowWidth), height(windowHeight)
{
}

std::string CMenu::RowLabel() const
{
    if (inGame)
    {
        return moveListShown ? "Hide the move list (L)" : "Show the move list (L)";
    }
    return resumeLabel;
}

int32_t CMenu::RowCount() const
{
    return inGame ? static_cast<int32_t>(std::size(InGameRows))
                  : static_cast<int32_t>(std::size(MainRows));
}

CMenu::Row CMenu::RowAt(int32_t k) const
{
    const int32_t at = std::clamp(k, 0, RowCount() - 1);
    return inGame ? InGameRows[at].row : MainRows[at].row;
}

const char* CMenu::RowLabel(int32_t k) const
{
    const int32_t at = std::clamp(k, 0, RowCount() - 1);
    return inGame ? InGameRows[at].label : MainRows[at].label;
}

int32_t CMenu::ArrowYOf(int32_t entry) const
{
    if (entry == ResumeEntry)
    {
        return ResumeArrowY;
    }
    if (IsRow(entry))
    {
        constexpr int32_t ArrowMiddle = 15;
        return PanelSize / 2 - (RowCount() * RowStep) / 2 + (entry - FirstRowEntry) * RowStep +
               RowStep / 2 - ArrowMiddle;
    }
    return ArrowTop(Entries(), entry);
}

int32_t CMenu::ArrowTop(int32_t count, int32_t entry)
{
    constexpr int32_t ArrowMiddle = 15;
    const int32_t step = count > MainEntryCount ? InGameArrowStep : ArrowStep;
    return PanelSize / 2 + ((2 * entry - (count - 1)) * step) / 2 - ArrowMiddle;
}

namespace
{
// Every entry of the menu in the order Up and Down go through them: the
// resume row while shown, the panel's entries, then the rows under it.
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
    // half a step below.
    constexpr int32_t ArrowMiddle = 15;
    constexpr int32_t SideInset = 15;
    const int32_t left = (width - PanelSize) / 2;
    const int32_t top = (height - PanelSize) / 2;
    if (HasRow())
    {
        const int32_t middle = top + ResumeArrowY + ArrowMiddle;
        // Across the label and its arrow once drawn, else the panel's width.
        const int32_t from = labelWidth > 0 ? resumeTextX - ResumeArrowGap : left + SideInset;
        const int32_t to = labelWidth > 0 ? resumeTextX + labelWidth : left + PanelSize - SideInset;
        if (y >= middle - ArrowStep / 2 && y < middle + ArrowStep / 2 && x >= from && x < to)
        {
            return ResumeEntry;
        }
    }
    // A row answers right of the panel, across its arrow and its text.
    if (x >= left + PanelSize + RowGap - ResumeArrowGap)
    {
        for (int32_t k = 0; k < RowCount(); ++k)
        {
            const int32_t middle = top + ArrowYOf(FirstRowEntry + k) + ArrowMiddle;
            if (y >= middle - RowStep / 2 && y < middle + RowStep / 2)
            {
                return FirstRowEntry + k;
            }
        }
        return -1;
    }
    if (x < left + SideInset || x >= left + PanelSize - SideInset)
    {
        return -1;
    }
    const int32_t count = Entries();
    const int32_t step = count > MainEntryCount ? InGameArrowStep : ArrowStep;
    for (int32_t entry = 0; entry < count; ++entry)
    {
        const int32_t middle = top + ArrowTop(count, entry) + ArrowMiddle;
        if (y >= middle - step / 2 && y < middle + step / 2)
        {
            return entry;
        }
    }
    return -1;
}
