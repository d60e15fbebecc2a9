// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/menu.h"

#include "audio/sound_player.h"

CMenu* menu = nullptr;
float arrowOffset = 0.0f;
int32_t arrowDirection = 1;

CMenu::CMenu(int32_t windowWidth, int32_t windowHeight) : width(windowWidth), height(windowHeight)
{
}

void CMenu::MoveUp()
{
    selected -= 1;
    arrowY -= ArrowStep;
    if (selected < 0)
    {
        selected = EntryCount - 1;
        arrowY = FirstArrowY + ArrowStep * (EntryCount - 1);
    }
    PlaySound(SoundEvent::MenuMove);
}

void CMenu::MoveDown()
{
    selected += 1;
    arrowY += ArrowStep;
    if (selected >= EntryCount)
    {
        selected = 0;
        arrowY = FirstArrowY;
    }
    PlaySound(SoundEvent::MenuMove);
}

void CMenu::Select(int32_t entry)
{
    if (entry < 0 || entry >= EntryCount)
    {
        return;
    }
    selected = entry;
    arrowY = FirstArrowY + ArrowStep * entry;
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
