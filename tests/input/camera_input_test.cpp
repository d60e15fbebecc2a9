// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/frame_timer.h"
#include "common/match_state.h"
#include "input/camera_input.h"
#include "input/key_dispatch.h"
#include "platform/keys.h"
#include "platform/sys_events.h"
#include "platform/sys_input.h"
#include "render/camera.h"
#include "render/frame.h"
#include "support/gl_context.h"
#include "ui/console.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

namespace
{
// Checks how cursor movement and held keys turn and move the camera, and how keys move the light.
// The code under test works on globals (camera, pitch, screen, console, lightPosition,
// frameTimer), so each test sets the ones it relies on before calling TurnByCursor,
// MovementKeysWith or MouseLook. Held keys come from this set through Held, not from the keyboard,
// and time comes from frameTimer.frameSeconds, which makes the expected distances exact. The last
// test uses a real window and cursor instead.
std::set<int> heldKeys;

bool Held(int key)
{
    return heldKeys.count(key) != 0;
}

// Takes capitals 'A' to 'Z' only: 'W' gives Key::A + 22.
int Letter(char c)
{
    return Key::A + (c - 'A');
}

float Elevation(const CCamera& cam)
{
    // The view vector has length 1 after this, so its y is the sine of the angle above the
    // horizon.
    const Vec3 v = Normalise(cam.target - cam.eye);
    return std::asin(v.y);
}

class CameraInput : public testing::Test
{
  protected:
    void SetUp() override
    {
        // A level view along -z, which matches the pitch of 0 set below; pitch is kept apart from
        // the camera, so the two must be reset together.
        camera = new CCamera({0, 0, 20}, {0, 0, 0}, {0, 1, 0});
        heldKeys.clear();
        pitch = 0.0f;
    }
    void TearDown() override
    {
        delete camera;
        camera = nullptr;
        // Only the key table creates a console; for the other tests this deletes a null pointer.
        delete console;
        console = nullptr;
    }
};
} // namespace

TEST_F(CameraInput, PitchStopsAtTheLimitAndTurnsBackAtOnce)
{
    TurnByCursor(400, 300, 400, 300 - 500); // half a radian up
    EXPECT_NEAR(Elevation(*camera), 0.5f, 1e-4f);
    // 0.5 + 5.0 radians is cut to the limit, 1.3.
    TurnByCursor(400, 300, 400, 300 - 5000); // far beyond the limit
    EXPECT_EQ(pitch, PitchLimit);
    EXPECT_NEAR(Elevation(*camera), 1.3f, 1e-4f);
    TurnByCursor(400, 300, 400, 300 - 100); // further up: nothing
    EXPECT_NEAR(Elevation(*camera), 1.3f, 1e-4f);
    // 1.3 - 0.1 = 1.2. Had the excess been stored, the view would stay at the limit until it was
    // unwound.
    TurnByCursor(400, 300, 400, 300 + 100); // down again at once
    EXPECT_NEAR(pitch, 1.2f, 1e-6f);
    EXPECT_NEAR(Elevation(*camera), 1.2f, 1e-4f);
    TurnByCursor(400, 300, 400, 300 + 9000);
    EXPECT_EQ(pitch, -PitchLimit);
    EXPECT_NEAR(Elevation(*camera), -1.3f, 1e-4f);
}

TEST_F(CameraInput, SidewaysTurnIsAThousandthOfARadianPerPixelAndUnlimited)
{
    TurnByCursor(400, 300, 300, 300); // 100 pixels left turns left
    const Vec3 v = Normalise(camera->target - camera->eye);
    // Zero for the starting view along -z, growing as the view swings left towards -x.
    EXPECT_NEAR(std::atan2(-v.x, -v.z), 0.1f, 1e-4f);
    for (int i = 0; i < 10; ++i)
    {
        // 3142 pixels are 3.142 radians, so the ten turns make about five full circles; pitch and
        // the target's height must not drift meanwhile.
        TurnByCursor(400, 300, 400 + 3142, 300); // pi to the right, ten times
    }
    EXPECT_EQ(pitch, 0.0f);
    EXPECT_NEAR(camera->target.y, 0.0f, 1e-3f);
}

TEST_F(CameraInput, HeldWMovesTwentyUnitsInOneSecondAtAnyFrameRate)
{
    screen.cursorFree = false;
    heldKeys = {Letter('W')};
    for (const int frames : {4, 60, 250})
    {
        camera->Set({0, 0, 20}, {0, 0, 0}, {0, 1, 0});
        // With 4 frames each lasts 0.25 s and moves 5 units, 20 in all.
        frameTimer.frameSeconds = 1.0f / static_cast<float>(frames);
        for (int i = 0; i < frames; ++i)
        {
            MovementKeysWith(Held);
        }
        EXPECT_NEAR(camera->eye.z, 0.0f, 1e-3f) << frames;
        EXPECT_NEAR(camera->target.z, -20.0f, 1e-3f) << frames;
    }
}

struct KeyCase
{
    const char* what;
    bool cursorFree;
    bool lightKeys;
    bool consoleOpen;
    // Capital letters, all held down together during the one frame.
    const char* held;
    Vec3 eyeMove;   // after one frame of one second
    Vec3 lightMove; // after one frame of one second
};

class MovementKeyTable : public CameraInput, public testing::WithParamInterface<KeyCase>
{
};

TEST_P(MovementKeyTable, MovesCameraAndLightAsTheStateAllows)
{
    const KeyCase& c = GetParam();
    screen.cursorFree = c.cursorFree;
    lightKeysOn = c.lightKeys;
    console = new CConsole(0, 0, 800, 300, 30, 230, 30, 30, 30, 30);
    console->state = c.consoleOpen ? Open : Closed;
    for (const char* k = c.held; *k != 0; ++k)
    {
        heldKeys.insert(Letter(*k));
    }
    // The light is not reset between cases, so only its change is compared.
    const float light[3] = {lightPosition[0], lightPosition[1], lightPosition[2]};
    frameTimer.frameSeconds = 1.0f;
    MovementKeysWith(Held);
    EXPECT_NEAR(camera->eye.x, c.eyeMove.x, 1e-4f);
    EXPECT_NEAR(camera->eye.y, c.eyeMove.y, 1e-4f);
    EXPECT_NEAR(camera->eye.z - 20.0f, c.eyeMove.z, 1e-4f);
    EXPECT_NEAR(lightPosition[0] - light[0], c.lightMove.x, 1e-5f);
    EXPECT_NEAR(lightPosition[1] - light[1], c.lightMove.y, 1e-5f);
    EXPECT_NEAR(lightPosition[2] - light[2], c.lightMove.z, 1e-5f);
}

// The name of each case becomes part of the test's name, where GoogleTest accepts only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, MovementKeyTable,
    testing::Values(
        KeyCase{"strafe", false, false, false, "D", {20, 0, 0}, {}},
        KeyCase{"back_and_up", false, false, false, "SQ", {0, 20, 20}, {}},
        KeyCase{"opposites_cancel", false, false, false, "ADWSQE", {}, {}},
        KeyCase{"console_open", false, true, true, "WTG", {}, {}},
        KeyCase{"free_cursor_light_only", true, true, false, "WAGHR", {}, {10, 10, 10}},
        KeyCase{"light_keys_other_way", true, true, false, "TFY", {}, {-10, -10, -10}},
        KeyCase{"light_keys_off", false, false, false, "TE", {0, -20, 0}, {}}),
    [](const testing::TestParamInfo<KeyCase>& info) { return std::string(info.param.what); });

TEST_F(CameraInput, LightKeysMoveTheLightByTimeWhateverTheFrameRate)
{
    screen.cursorFree = true;
    lightKeysOn = true;
    heldKeys.insert(Letter('G'));
    const float start = lightPosition[0];
    // 100 frames of 0.01 s make one second; the single 0.5 s frame further down adds half as much
    // again.
    frameTimer.frameSeconds = 0.01f;
    for (int frame = 0; frame < 100; ++frame)
    {
        MovementKeysWith(Held);
    }
    EXPECT_NEAR(lightPosition[0] - start, LightUnitsPerSecond, 1e-3f);
    frameTimer.frameSeconds = 0.5f;
    MovementKeysWith(Held);
    EXPECT_NEAR(lightPosition[0] - start, 1.5f * LightUnitsPerSecond, 1e-3f);
}

// Mouse look warps the cursor back to the middle every frame; the next frame
// must read the warped place, not the one the event queue last heard of, or
// the view turns again by the distance already turned.
class MouseLookWindow : public GLTest
{
};

TEST_F(MouseLookWindow, ReadsTheCursorWhereTheWarpPutIt)
{
    camera = new CCamera({0, 0, 20}, {0, 0, 0}, {0, 1, 0});
    SysSetCursorPos(100, 100);
    SysMessage message;
    // Empties the queue, so the last place it reported is the one from before the next warp.
    while (SysPollMessage(&message))
    {
    }
    // No polling after this warp: a position remembered from events would still be the old one.
    SysSetCursorPos(mainWindow->width / 2, mainWindow->height / 2);
    int x = 0;
    int y = 0;
    SysGetCursorPos(&x, &y);
    EXPECT_EQ(mainWindow->width / 2, x);
    EXPECT_EQ(mainWindow->height / 2, y);

    const Vec3 before = Normalise(camera->target - camera->eye);
    MouseLook();
    // The second call starts from the warp made by the first, so a stale reading there would turn
    // the view too.
    MouseLook();
    const Vec3 after = Normalise(camera->target - camera->eye);
    EXPECT_NEAR(before.x, after.x, 1e-6);
    EXPECT_NEAR(before.y, after.y, 1e-6);
    delete camera;
    // This fixture does not share CameraInput's TearDown, so the global is cleared here.
    camera = nullptr;
}
