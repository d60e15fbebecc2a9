// SPDX-License-Identifier: GPL-3.0-or-later
// The panel's drawing: its slide, background, wrapped lines and input line.
#include "common/frame_timer.h"
#include "ui/console.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace
{
constexpr int32_t TextMargin = 10;     // from the panel's left and bottom edges to the text
constexpr int32_t MarkedPanelRows = 4; // the rows a panel needs to show arrivals under the mark

void DrawBackground(const uint8_t (&colour)[4], int32_t left, int32_t right, int32_t top,
                    int32_t bottom)
{
    glDisable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glColor4ub(colour[0], colour[1], colour[2], colour[3]);
    glBegin(GL_QUADS);
    glVertex2i(left, bottom);
    glVertex2i(right, bottom);
    glVertex2i(right, top);
    glVertex2i(left, top);
    glEnd();
    glDisable(GL_BLEND);
}
} // namespace

// Draws `line` from raster position (x0, *y), a row at a time in one list
// call each. A row ends after the glyph that leaves the pen closer than one
// average width to `rowEnd`, unless it is the line's last; the pen is where
// the raster position would be, since each glyph moves it by its advance.
// Leaves *y on the baseline of the last row.
void CConsole::DrawWrapped(const std::string& line, int32_t x0, int32_t rowEnd, int32_t* y) const
{
    size_t rowStart = 0;
    int32_t pen = x0;
    for (size_t at = 0; at < line.size();)
    {
        pen += Advance(NextCharacter(line, &at));
        if (at < line.size() && pen + averageCharWidth > rowEnd)
        {
            glRasterPos2i(x0, *y);
            CallGlyphs(line.data() + rowStart, at - rowStart);
            *y += lineHeight;
            rowStart = at;
            pen = x0;
        }
    }
    glRasterPos2i(x0, *y);
    CallGlyphs(line.data() + rowStart, line.size() - rowStart);
}

int32_t CConsole::RowsFor(size_t length, int32_t charsPerRow)
{
    if (length == 0 || charsPerRow <= 0)
    {
        return 1;
    }
    return static_cast<int32_t>(
        std::ceil(static_cast<double>(length) / static_cast<double>(charsPerRow)));
}

void CConsole::Draw()
{
    if (state == Closed)
    {
        DrawWhileClosed();
        return;
    }
    // The arrival frame of an opening panel is drawn without the input line.
    const bool open = state == Open;
    int32_t bottom = top + height;
    if (!open && !AdvanceSlide(frameTimer.frameSeconds, &bottom))
    {
        return;
    }
    DrawBackground(backgroundColour, left, left + width, top, bottom);
    DrawLines(bottom, top, open, 255);
}

// The arrivals fade with the panel's background; the unread mark stays on
// the panel's top row, over a band of its own, until the panel is opened.
// Nothing is drawn outside the panel's rectangle.
void CConsole::DrawWhileClosed()
{
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    glPushAttrib(GL_SCISSOR_BIT | GL_ENABLE_BIT);
    glEnable(GL_SCISSOR_TEST);
    glScissor(left, viewport[3] - (top + height), width, height);
    // A low panel gives the arriving lines all its rows, the mark following
    // once they have faded.
    const bool roomForBoth = height >= MarkedPanelRows * lineHeight;
    const bool marked = unread > 0 && listBase != 0 && (arrivalSecondsLeft <= 0.0f || roomForBoth);
    const int32_t markBottom = marked ? top + lineHeight + TextMargin / 2 : top;
    if (arrivalSecondsLeft > 0.0f)
    {
        const float fade = std::min(1.0f, arrivalSecondsLeft / ArrivalFadeSeconds);
        uint8_t background[4] = {backgroundColour[0], backgroundColour[1], backgroundColour[2],
                                 static_cast<uint8_t>(backgroundColour[3] * fade)};
        DrawBackground(background, left, left + width, top, top + height);
        DrawLines(top + height, markBottom, false, static_cast<uint8_t>(255.0f * fade));
        arrivalSecondsLeft = std::max(0.0f, arrivalSecondsLeft - frameTimer.frameSeconds);
    }
    if (marked)
    {
        const std::string mark = UnreadText(unread);
        const uint8_t band[4] = {0, 0, 0, 170};
        const int32_t right = std::min(left + width, left + TextWidth(mark) + 2 * TextMargin);
        DrawBackground(band, left, right, top, markBottom);
        glColor3ub(colour[0], colour[1], colour[2]);
        glPushAttrib(GL_LIST_BIT);
        glListBase(listBase);
        glRasterPos2i(left + TextMargin, top + ascent + TextMargin / 4);
        CallGlyphs(mark.data(), mark.size());
        glPopAttrib();
    }
    glPopAttrib();
}

void CConsole::DrawLines(int32_t bottom, int32_t linesTop, bool open, uint8_t alpha)
{
    const int32_t usableWidth = width - 2 * TextMargin;
    if (listBase == 0 || usableWidth < averageCharWidth)
    {
        return;
    }
    // A fading text blends: the raster colour's alpha reaches the bitmaps.
    if (alpha < 255)
    {
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    }
    glColor4ub(colour[0], colour[1], colour[2], alpha);
    glPushAttrib(GL_LIST_BIT);
    glListBase(listBase);
    const int32_t x0 = left + TextMargin;
    int32_t y = bottom - descent - TextMargin;
    if (open)
    {
        glRasterPos2i(x0, y);
        CallGlyphs(inputLine.data(), inputLine.size());
        y -= lineHeight;
    }
    const int32_t charsPerRow = usableWidth / averageCharWidth;
    const int32_t rowEnd = x0 + usableWidth;
    for (const std::string& line : *lines)
    {
        const int32_t rows = RowsFor(CharacterCount(line), charsPerRow);
        y -= (rows - 1) * lineHeight;
        if (y < linesTop + TextMargin)
        {
            break;
        }
        DrawWrapped(line, x0, rowEnd, &y);
        y -= rows * lineHeight;
    }
    glPopAttrib();
    glDisable(GL_BLEND);
    glColor4ub(255, 255, 255, 255);
}
