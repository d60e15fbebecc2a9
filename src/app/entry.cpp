#include "app/entry.h"

#include "app/display_dialog.h"
#include "app/layers.h"
#include "app/program_state.h"
#include "app/window_icon.h"
#include "app/window_proc.h"
#include "common/error.h"
#include "common/frame_timer.h"
#include "common/gl_window.h"
#include "common/log.h"
#include "common/settings.h"
#include "game/game.h"
#include "input/camera_input.h"
#include "input/key_dispatch.h"
#include "net/connection.h"
#include "platform/sys_events.h"
#include "platform/sys_message_box.h"
#include "platform/sys_paths.h"
#include "platform/sys_time.h"
#include "render/frame.h"
#include "render/shadow_map.h"
#include "ui/bitmap_font.h"

#include <algorithm>
#include <cstdint>

namespace
{
constexpr int ColourBits = 32;
constexpr double NearPlane = 0.1;
constexpr double FarPlane = 600.0;

// The frame-rate font.
constexpr const char* FpsFace = "Impact";
constexpr int32_t FpsFontSize = 20;
constexpr int32_t FpsFontWeight = 600;
constexpr uint8_t FpsColour[3] = {255, 0, 0};
} // namespace

void Initialise()
{
    // The hooks through which the lower layers report upward.
    ConnectLayers();

    // 1. The message log, first, so that every later step can write to it.
    messageLog = new CLog();

    // 2. The main window and its GL context.
    mainWindow = new CGLWindow("Valdoran3D", settings.screenWidth, settings.screenHeight,
                               ColourBits, NearPlane, FarPlane, settings.fullscreen, MainWndProc);
    mainWindow->Create();
    SetWindowIcon();

    // 3 to 9: the objects on the window.
    BuildProgramObjects();
}

void Shutdown()
{
    if (messageLog != nullptr)
    {
        messageLog->RemoveAll();
        delete messageLog;
        messageLog = nullptr;
    }
    // A game still running releases its models and displays here too,
    // while the context lives.
    ReleaseProgramObjects();
    if (mainWindow != nullptr)
    {
        mainWindow->Destroy();
        delete mainWindow;
        mainWindow = nullptr;
    }
}

void CreateFpsFont()
{
    try
    {
        fpsFont = new CBitmapFont(FpsFace, FpsFontSize, FpsFontWeight, false, false, false,
                                  mainWindow->hdc, FpsColour[0], FpsColour[1], FpsColour[2]);
    }
    catch (...)
    {
        fpsFont = nullptr;
    }
}

void RunFrame()
{
    frameTimer.Update();
    if (settings.networkGame)
    {
        ServiceConnection();
    }
    // The camera keys need a captured cursor; with the cursor free the
    // movement keys can only move the light.
    if (!game.cursorFree)
    {
        MouseLook();
        MovementKeys();
    }
    else if (lightKeysOn)
    {
        MovementKeys();
    }
    RenderFrame();
    mainWindow->SwapBuffers();
}

int RunFrameLoop()
{
    for (;;)
    {
        SysMessage message;
        if (SysPollMessage(&message))
        {
            if (message.type == SysMessageType::Quit)
            {
                return message.a;
            }
            MainWndProc(message);
            continue;
        }
        RunFrame();
    }
}

int RunProgram()
{
    // The data folders lie beside the program, whatever directory it was
    // started from.
    SysChangeDirectory(SysProgramDirectory());

    // 1. The display dialog, before any window exists.
    if (RunDisplayDialog() == DisplayDialogCancelled)
    {
        return 0;
    }

    try
    {
        Initialise();
    }
    catch (const CERROR& error)
    {
        SysMessageBox(error.message, "Initialization Failed", SysIcon::Error);
        Shutdown();
        return 1;
    }

    CreateFpsFont();
    CreateShadowMapTexture();
    frameTimer.lastTime = SysMilliseconds();
    const int exitCode = RunFrameLoop();
    Shutdown();
    return exitCode;
}
