#include "ui/menu.h"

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
}
