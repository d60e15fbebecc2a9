// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/window_icon.h"

#include "assets/image.h"
#include "common/error.h"
#include "common/gl_window.h"

#include <vector>

// Loads the icon image, repacks its pixels and hands them to the window system. It does nothing
// without a main window, and a failed load is swallowed, so the program simply goes on without
// setting an icon. Images under three bytes per pixel or with an empty side are skipped, and a
// fourth byte is dropped. Rows are taken as packed without padding; in an image 32 rows high,
// target row 0 comes from source row 31.
void SetWindowIcon()
{
    if (mainWindow == nullptr)
    {
        return;
    }
    CImage image;
    try
    {
        image.Load(WindowIconFile);
    }
    catch (const CERROR&)
    {
        return;
    }
    const int bpp = image.bytesPerPixel;
    if (bpp >= 3 && image.width > 0 && image.height > 0)
    {
        // The image keeps the file's bottom-up rows of blue, green, red; the
        // window system wants top-down red, green, blue.
        std::vector<uint8_t> rgb(static_cast<size_t>(image.width) * image.height * 3);
        for (int row = 0; row < image.height; ++row)
        {
            const uint8_t* source =
                image.pixels + static_cast<size_t>(image.height - 1 - row) * image.width * bpp;
            uint8_t* target = rgb.data() + static_cast<size_t>(row) * image.width * 3;
            for (int x = 0; x < image.width; ++x)
            {
                target[x * 3 + 0] = source[x * bpp + 2];
                target[x * 3 + 1] = source[x * bpp + 1];
                target[x * 3 + 2] = source[x * bpp + 0];
            }
        }
        SysSetWindowIcon(mainWindow->hwnd, rgb.data(), image.width, image.height);
    }
    image.ReleasePixels();
}
