// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/menu.h"

#include "audio/sound_player.h"
#include "common/translate.h"
#include "ui/hud.h"

#include <algorithm>

CMenu* menu = nullptr;
float arrowOffset = 0.0f;
int32_t arrowDirection = 1;

CMenu::CMenu(int32_t windowWidth, int32_t windowHeight) : width(windowWidth), height(windowHeight)
{
}

std::string CMenu::RowLabel() const
{
    if (inGame)
    {
        return moveListShown ? _("Hide the move list (L)") : _("Show the move list (L)");
    }
    return resumeLabel;
}

int32_t CMenu::ArrowTop(int32_t count, int32_t entry)
{
    constexpr int32_t ArrowMiddle = 15;
    const int32_t step = count > MainEntryCount ? InGameArrowStep : ArrowStep;
    return PanelSize / 2 + ((2 * entry - (count - 1)) * step) / 2 - ArrowMiddle;
}

void CMenu::MoveUp()
{
    PlaySound(SoundEvent::MenuMove);
    if (HasRow() && selected == 0)
    {
        Select(ResumeEntry);
        return;
    }
    if (selected == ResumeEntry)
    {
        Select(Entries() - 1);
        return;
    }
    Select(selected > 0 ? selected - 1 : Entries() - 1);
}

void CMenu::MoveDown()
{
    PlaySound(SoundEvent::MenuMove);
    if (selected == ResumeEntry)
    {
        Select(0);
        return;
    }
    if (selected >= Entries() - 1)
    {
        Select(HasRow() ? ResumeEntry : 0);
        return;
    }
    Select(selected + 1);
}

void CMenu::Select(int32_t entry)
{
    if (entry == ResumeEntry ? !HasRow() : entry < 0 || entry >= Entries())
    {
        return;
    }
    selected = entry;
    // The row lies one step above the main menu's first entry.
    arrowY = entry == ResumeEntry ? FirstArrowY - ArrowStep : ArrowTop(Entries(), entry);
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
        const int32_t middle = top + FirstArrowY - ArrowStep + ArrowMiddle;
        // Across the label and its arrow once drawn, else the panel's width.
        const int32_t from = labelWidth > 0 ? resumeTextX - ResumeArrowGap : left + SideInset;
        const int32_t to = labelWidth > 0 ? resumeTextX + labelWidth : left + PanelSize - SideInset;
        if (y >= middle - ArrowStep / 2 && y < middle + ArrowStep / 2 && x >= from && x < to)
        {
            return ResumeEntry;
        }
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
