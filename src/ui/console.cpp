// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/console.h"

#include "common/translate.h"

CConsole* console = nullptr;
CConsole* chatBox = nullptr;

void ToggleConsoleInstant()
{
    if (console != nullptr)
    {
        console->ToggleInstant();
    }
}

CConsole::CConsole(int32_t panelTop, int32_t panelLeft, int32_t panelWidth, int32_t panelHeight,
                   uint8_t textRed, uint8_t textGreen, uint8_t textBlue, uint8_t backRed,
                   uint8_t backGreen, uint8_t backBlue)
    : CBitmapFont(textRed, textGreen, textBlue), top(panelTop), left(panelLeft), width(panelWidth),
      height(panelHeight), backgroundColour{backRed, backGreen, backBlue, DefaultAlpha},
      lines(&ownLines), inputLine(EmptyInputLine)
{
}

void CConsole::SetGeometry(int32_t panelTop, int32_t panelLeft, int32_t panelWidth,
                           int32_t panelHeight)
{
    top = panelTop;
    left = panelLeft;
    // The minimum applies to the size alone; the position is stored as given, even when negative.
    width = panelWidth < MinimumSize ? MinimumSize : panelWidth;
    height = panelHeight < MinimumSize ? MinimumSize : panelHeight;
}

void CConsole::Toggle()
{
    switch (state)
    {
    case Open:
        state = Closing;
        // Set anew because ToggleInstant leaves progress alone: a panel it opened may still stand
        // at 0, and the slide would end in its first frame.
        progress = 1.0f;
        break;
    case Closed:
        state = Opening;
        progress = 0.0f;
        break;
    case Opening:
    case Closing:
        break;
    }
}

void CConsole::NoteArrival()
{
    if (state == Closed)
    {
        // Each arrival starts the full time again, while the unread count adds up.
        arrivalSecondsLeft = ArrivalShowSeconds;
        ++unread;
    }
}

std::string CConsole::UnreadText(int32_t count)
{
    return TextFormat(_("%d new: Insert"), count);
}

void CConsole::ToggleInstant()
{
    switch (state)
    {
    case Open:
        state = Closed;
        break;
    case Closed:
        // Opened, everything that arrived is in view.
        state = Open;
        unread = 0;
        arrivalSecondsLeft = 0.0f;
        break;
    case Opening:
    case Closing:
        break;
    }
}

void CConsole::Backspace()
{
    // The character before the mark sits at size - 2: in ":> ab_" that is index 4, the 'b'. On an
    // empty line it would be the prompt's own space, hence the test.
    if (inputLine.size() > static_cast<size_t>(EmptyInputLength))
    {
        inputLine.erase(inputLine.size() - 2, 1);
    }
}

void CConsole::TypeChar(char ch, int count)
{
    // The size is tested before the insertion, so a line of 54 may still grow to 55, which is 51
    // typed characters.
    if (count == 1 && inputLine.size() < static_cast<size_t>(MaxInputLength))
    {
        inputLine.insert(inputLine.size() - 1, 1, ch);
    }
}

void CConsole::Submit()
{
    if (onEnter != nullptr)
    {
        // The handler gets a string of its own, so it can reset the input line while it still uses
        // the text.
        onEnter(TypedText());
    }
}

void CConsole::ResetInput()
{
    inputLine = EmptyInputLine;
}

std::string CConsole::TypedText() const
{
    // The line always holds at least the prompt and the mark; the guard keeps
    // a line that a caller has emptied from underflowing.
    if (inputLine.size() < static_cast<size_t>(EmptyInputLength))
    {
        return std::string();
    }
    // Prompt and mark take 4 characters together: ":> hi_" has 6, so 2 are taken from index 3.
    return inputLine.substr(PromptLength, inputLine.size() - EmptyInputLength);
}

bool CConsole::AdvanceSlide(float seconds, int32_t* bottom)
{
    *bottom = top + height;
    // The full-height edge set above stands for every return inside the switch; only a slide still
    // under way goes on to the shortened one, such as 150 for top 0, height 300 and progress 0.5.
    switch (state)
    {
    case Opening:
        progress += seconds / slideTime;
        // A long frame can overshoot, so progress is held at the end value as the state changes.
        if (progress >= 1.0f)
        {
            progress = 1.0f;
            state = Open;
            return true;
        }
        break;
    case Closing:
        progress -= seconds / slideTime;
        if (progress <= 0.0f)
        {
            progress = 0.0f;
            state = Closed;
            return false;
        }
        break;
    case Open:
        return true;
    case Closed:
        return false;
    }
    *bottom = top + static_cast<int32_t>(static_cast<float>(height) * progress);
    return true;
}
