// The panel's drawing: its slide, background, wrapped lines and input line.
#include "app/frame_timer.h"
#include "ui/console.h"

#include <GL/gl.h>

#include <cmath>

namespace
{
constexpr int32_t TextMargin = 10; // from the panel's left and bottom edges to the text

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
    // The arrival frame of an opening panel is drawn without the input line.
    const bool open = state == Open;
    int32_t bottom = top + height;
    if (!open && !AdvanceSlide(frameTimer.frameSeconds, &bottom))
    {
        return;
    }
    DrawBackground(backgroundColour, left, left + width, top, bottom);

    const int32_t usableWidth = width - 2 * TextMargin;
    if (listBase == 0 || usableWidth < averageCharWidth)
    {
        return;
    }
    glColor3ub(colour[0], colour[1], colour[2]);
    glPushAttrib(GL_LIST_BIT);
    glListBase(listBase - FirstGlyph);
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
        const int32_t rows = RowsFor(line.size(), charsPerRow);
        y -= (rows - 1) * lineHeight;
        if (y < top + TextMargin)
        {
            break;
        }
        glRasterPos2i(x0, y);
        for (size_t i = 0; i < line.size(); ++i)
        {
            glCallList(listBase - FirstGlyph + GlyphCode(static_cast<unsigned char>(line[i])));
            if (i + 1 == line.size())
            {
                break;
            }
            GLint raster[4] = {};
            glGetIntegerv(GL_CURRENT_RASTER_POSITION, raster);
            if (raster[0] + averageCharWidth > rowEnd)
            {
                y += lineHeight;
                glRasterPos2i(x0, y);
            }
        }
        y -= rows * lineHeight;
    }
    glPopAttrib();
}
