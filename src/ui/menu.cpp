// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/menu.h"

#include "audio/sound_player.h"

#include <algorithm>

CMenu* menu = nullptr;
float arrowOffset = 0.0f;
int32_t arrowDirection = 1;

CMenu::CMenu(int32_t windowWidth, int32_t windowHeight) : width(windowWidth), height(windowHeight)
{
}

namespace
{
// The arrow's height for an entry, inside the panel: the resume row lies
// one step above the first entry.
int32_t ArrowYOf(int32_t entry)
{
    return entry == CMenu::ResumeEntry ? CMenu::FirstArrowY - CMenu::ArrowStep
                                       : CMenu::FirstArrowY + CMenu::ArrowStep * entry;
}
} // namespace

void CMenu::MoveUp()
{
    PlaySound(SoundEvent::MenuMove);
    if (HasResume() && selected == 0)
    {
        Select(ResumeEntry);
        return;
    }
    if (selected == ResumeEntry)
    {
        Select(EntryCount - 1);
        return;
    }
    Select(selected > 0 ? selected - 1 : EntryCount - 1);
}

void CMenu::MoveDown()
{
    PlaySound(SoundEvent::MenuMove);
    if (selected == ResumeEntry)
    {
        Select(0);
        return;
    }
    if (selected >= EntryCount - 1)
    {
        Select(HasResume() ? ResumeEntry : 0);
        return;
    }
    Select(selected + 1);
}

void CMenu::Select(int32_t entry)
{
    if (entry < 0 || entry > EntryCount || (entry == ResumeEntry && !HasResume()))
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
    if (HasResume())
    {
        const int32_t middle = top + ArrowYOf(ResumeEntry) + ArrowMiddle;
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
    for (int32_t entry = 0; entry < EntryCount; ++entry)
    {
        const int32_t middle = top + FirstArrowY + ArrowStep * entry + ArrowMiddle;
        if (y >= middle - ArrowStep / 2 && y < middle + ArrowStep / 2)
        {
            return entry;
        }
    }
    return -1;
}
