// SPDX-License-Identifier: GPL-3.0-or-later
// A real window with a GL context on the display the tests run under (Mesa's
// llvmpipe on Xvfb), for tests that draw or upload to GL.
#pragma once

#include "common/error.h"
#include "common/gl_window.h"

#include <gtest/gtest.h>

#include <memory>

class GLTest : public ::testing::Test
{
  protected:
    void SetUp() override;
    void TearDown() override;

    std::unique_ptr<CGLWindow> window;
};

// Reads the colour of one pixel of the back buffer, window coordinates with
// the origin at the bottom left as GL has it.
struct Rgb
{
    unsigned char r, g, b;
};
Rgb ReadPixel(int x, int y);
