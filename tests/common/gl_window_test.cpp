// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/window_proc.h"
#include "common/gl_window.h"
#include "common/log.h"
#include "platform/sys_events.h"
#include "support/gl_context.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <string>

using GLWindow = GLTest;

TEST_F(GLWindow, OpensTitledWithItsClientSize)
{
    EXPECT_STREQ(SysGetWindowTitle(window->hwnd), "Valdoran3D");
    int width = 0;
    int height = 0;
    SysGetWindowSize(window->hwnd, &width, &height);
    EXPECT_EQ(width, 800);
    EXPECT_EQ(height, 600);
    EXPECT_TRUE(window->active);
    EXPECT_NE(window->hdc, nullptr);
    EXPECT_NE(window->hglrc, nullptr);
}

TEST_F(GLWindow, ClearsToBlueWithFixedState)
{
    // The clear colour is not set here, so the blue read back comes from the window's own set-up.
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    const Rgb centre = ReadPixel(400, 300);
    EXPECT_EQ(centre.r, 0);
    EXPECT_EQ(centre.g, 0);
    EXPECT_EQ(centre.b, 255);
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
    EXPECT_TRUE(glIsEnabled(GL_CULL_FACE));
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    GLint depthFunc = 0;
    glGetIntegerv(GL_DEPTH_FUNC, &depthFunc);
    EXPECT_EQ(depthFunc, GL_LEQUAL);
    GLint stencilBits = 0;
    glGetIntegerv(GL_STENCIL_BITS, &stencilBits);
    EXPECT_GE(stencilBits, 8);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(GLWindow, ResizeToZeroHeightKeepsOne)
{
    // A height of 0 would make the aspect ratio a division by zero; kept at 1, it gives 640 / 1.
    window->Resize(640, 0);
    EXPECT_EQ(window->width, 640);
    EXPECT_EQ(window->height, 1);
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[2], 640);
    EXPECT_EQ(viewport[3], 1);
    GLfloat projection[16] = {};
    glGetFloatv(GL_PROJECTION_MATRIX, projection);
    // gluPerspective puts f / aspect in [0] and f in [5]: their ratio is the aspect.
    EXPECT_NEAR(projection[5] / projection[0], 640.0f, 0.01f);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(GLWindow, SizeMessageReachesResize)
{
    SysMessage size;
    size.type = SysMessageType::Size;
    size.a = 1024;
    size.b = 768;
    // The message carries width in a and height in b, and names no window: the procedure has to
    // find the open one itself.
    MainWndProc(size);
    EXPECT_EQ(window->width, 1024);
    EXPECT_EQ(window->height, 768);
}

TEST_F(GLWindow, CannotShrinkBelowMinimum)
{
    SysSetWindowSize(window->hwnd, 300, 200);
    int width = 0;
    int height = 0;
    SysGetWindowSize(window->hwnd, &width, &height);
    EXPECT_GE(width, 800);
    EXPECT_GE(height, 600);
}

TEST_F(GLWindow, DestroyLeavesNothingAndIsRepeatable)
{
    window->Destroy();
    EXPECT_EQ(window->hwnd, nullptr);
    EXPECT_EQ(window->hdc, nullptr);
    EXPECT_EQ(window->hglrc, nullptr);
    // The second call finds every handle already null and must do nothing.
    window->Destroy();
}

TEST_F(GLWindow, CloseMessagePostsQuitWithCodeZero)
{
    SysMessage close;
    close.type = SysMessageType::Close;
    MainWndProc(close);
    SysMessage next;
    bool quit = false;
    // Other messages may be queued ahead of the quit, so they are drained first. The limit ends
    // the test when no quit ever comes.
    for (int i = 0; i < 1000 && !quit; ++i)
    {
        quit = SysPollMessage(&next) && next.type == SysMessageType::Quit;
    }
    ASSERT_TRUE(quit);
    EXPECT_EQ(next.a, 0);
}

TEST(GLWindowTitle, CutTo255Characters)
{
    const std::string exact(255, 'a');
    // The constructor only stores its arguments; no window exists until Create, so this test needs
    // no display.
    const CGLWindow whole(exact.c_str(), 800, 600, 32, 0.1, 600.0, false, nullptr);
    EXPECT_EQ(std::string(whole.title), exact);
    const std::string longer(300, 'b');
    const CGLWindow cut(longer.c_str(), 800, 600, 32, 0.1, 600.0, false, nullptr);
    EXPECT_EQ(std::string(cut.title), std::string(255, 'b'));
    EXPECT_EQ(cut.hwnd, nullptr);
    EXPECT_FALSE(cut.active);
}

// No display offers a 1234 x 567 mode: the window covers the desktop at the
// desktop's mode instead, the picture keeps the chosen size and is scaled to
// fit (the width fills, bars above and below), and the log says so.
TEST(GLWindowFullscreen, RefusedModeDrawsAtTheChosenSizeScaledToTheDesktop)
{
    CLog log;
    messageLog = &log;
    CGLWindow odd("Valdoran3D", 1234, 567, 32, 0.1, 600.0, true, MainWndProc);
    odd.Create();
    EXPECT_TRUE(odd.fullscreen);
    EXPECT_TRUE(odd.scaled);
    EXPECT_EQ(odd.width, 1234);
    EXPECT_EQ(odd.height, 567);
    EXPECT_EQ(odd.windowWidth, 1280); // the test display's one mode
    EXPECT_EQ(odd.windowHeight, 1024);
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[2], 1234);
    EXPECT_EQ(viewport[3], 567);
    ASSERT_GT(log.Count(), 0);
    EXPECT_EQ(*log.begin(), "The display has no 1234 x 567 mode: full screen at the desktop's "
                            "1280 x 1024, the picture drawn at 1234 x 567 and scaled to fit");
    // 1280 / 1234 is the smaller scale: 588 rows high, 218 rows of bar
    // above and below.
    const CGLWindow::Placement placement = odd.PicturePlacement();
    EXPECT_EQ(placement.x, 0);
    EXPECT_EQ(placement.width, 1280);
    EXPECT_EQ(placement.height, 588);
    EXPECT_EQ(placement.y, 218);
    struct Case
    {
        int32_t windowX, windowY, pictureX, pictureY;
    };
    const Case cases[] = {
        {0, 218, 0, 0},         // the picture's top left corner
        {1279, 805, 1233, 566}, // its bottom right pixel
        {640, 512, 617, 283},   // the middle
        {640, 100, 617, -114},  // on the bar above: outside the picture
    };
    for (const Case& c : cases)
    {
        int32_t x = c.windowX;
        int32_t y = c.windowY;
        odd.WindowToPicture(&x, &y);
        EXPECT_EQ(x, c.pictureX) << c.windowX << "," << c.windowY;
        EXPECT_EQ(y, c.pictureY) << c.windowX << "," << c.windowY;
    }
    // A green picture shows in the middle of the window, black on the bars.
    glClearColor(0.0f, 1.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    odd.DrawScaledPicture();
    glFinish();
    unsigned char middle[3] = {};
    unsigned char bar[3] = {};
    glReadPixels(640, 512, 1, 1, GL_RGB, GL_UNSIGNED_BYTE, middle);
    glReadPixels(640, 100, 1, 1, GL_RGB, GL_UNSIGNED_BYTE, bar);
    EXPECT_EQ(middle[1], 255);
    EXPECT_EQ(bar[0] + bar[1] + bar[2], 0);
    // The frame after it starts from the chosen size's viewport again.
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[2], 1234);
    odd.Destroy();
    messageLog = nullptr;
}

// A chosen size larger than the desktop would not fit the back buffer: the
// game draws at the desktop's size, unscaled.
TEST(GLWindowFullscreen, ARefusedModeLargerThanTheDesktopTakesTheDesktopsSize)
{
    CLog log;
    messageLog = &log;
    CGLWindow large("Valdoran3D", 1600, 1200, 32, 0.1, 600.0, true, MainWndProc);
    large.Create();
    EXPECT_TRUE(large.fullscreen);
    EXPECT_FALSE(large.scaled);
    EXPECT_EQ(large.width, 1280);
    EXPECT_EQ(large.height, 1024);
    ASSERT_GT(log.Count(), 0);
    EXPECT_EQ(*log.begin(),
              "The display has no 1600 x 1200 mode: full screen at the desktop's 1280 x 1024");
    large.Destroy();
    messageLog = nullptr;
}

TEST_F(GLWindow, FrameBufferKeepsDestinationAlpha)
{
    GLint alphaBits = 0;
    glGetIntegerv(GL_ALPHA_BITS, &alphaBits);
    EXPECT_EQ(alphaBits, 8);
}
