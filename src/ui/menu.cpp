// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/menu.h"

#include "audio/sound_player.h"
#include "common/settings.h"

#include <algorithm>
#include <cmath>

CMenu* menu = nullptr;
float arrowOffset = 0.0f;
int32_t arrowDirection = 1;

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
        return std::clamp<int32_t>(settings.computerStrength - ComputerEasy, 0, 2);
    case NetworkPage:
        return settings.hostGame ? 0 : 1;
    default:
        if (settings.networkGame)
        {
            return 2; // "Network game"
        }
        // "Play the computer" when a side was the computer's, else "Two
        // players here".
        return settings.playedBy[0] != Person || settings.playedBy[1] != Person ? 0 : 1;
    }
}

void CMenu::ShowPage(int32_t shown)
{
    page = shown >= MainPage && shown <= NetworkPage ? shown : MainPage;
    Select(FirstEntry());
}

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
        Select(HasResume() ? ResumeEntry : 0);
        return;
    }
    Select(selected + 1);
}

void CMenu::Select(int32_t entry)
{
    if (entry == ResumeEntry ? !HasResume() : entry < 0 || entry >= Entries())
    {
        return;
    }
    selected = entry;
    // The resume row lies above the panel.
    arrowY = entry == ResumeEntry ? ResumeArrowTop : ArrowTop(Entries(), entry);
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
    if (HasResume())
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
