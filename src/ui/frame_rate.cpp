// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/frame_rate.h"

#include "common/frame_timer.h"
#include "common/gl_window.h"
#include "ui/bitmap_font.h"

#include <GL/gl.h>

#include <cstdio>

bool showFps = false;

namespace
{
constexpr int FpsTextMargin = 50;
// Fixed storage: the frame allocates nothing for the text.
char fpsText[32] = {};
} // namespace

void DrawFrameRate()
{
    glDisable(GL_TEXTURE_2D);
    // Ten digits, " FPS" and the closing zero take 15 bytes of the 32.
    std::snprintf(fpsText, sizeof(fpsText), "%u FPS", static_cast<unsigned>(frameTimer.fps));
    if (fpsFont != nullptr && mainWindow != nullptr)
    {
        fpsFont->Print(FpsTextMargin, mainWindow->height - FpsTextMargin, fpsText);
    }
}
