// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/menu.h"

CMenu* menu = nullptr;
float arrowOffset = 0.0f;
int32_t arrowDirection = 1;

CMenu::CMenu(int32_t windowWidth, int32_t windowHeight) : width(windowWidth), height(windowHeight)
{
}

int32_t CMenu::ArrowTop(int32_t count, int32_t entry)
{
    constexpr int32_t ArrowMiddle = 15;
    const int32_t step = count > MainEntryCount ? InGameArrowStep : ArrowStep;
    return PanelSize / 2 + ((2 * entry - (count - 1)) * step) / 2 - ArrowMiddle;
}

void CMenu::MoveUp()
{
    selected = selected > 0 ? selected - 1 : Entries() - 1;
    arrowY = ArrowTop(Entries(), selected);
}

void CMenu::MoveDown()
{
    selected = selected + 1 < Entries() ? selected + 1 : 0;
    arrowY = ArrowTop(Entries(), selected);
}

void CMenu::Select(int32_t entry)
{
    if (entry < 0 || entry >= Entries())
    {
        return;
    }
    selected = entry;
    arrowY = ArrowTop(Entries(), entry);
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
