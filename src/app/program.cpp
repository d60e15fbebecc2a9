// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/program.h"

#include "ai/computer_player.h"
#include "app/console_commands.h"
#include "app/entry.h"
#include "app/game_dialog.h"
#include "app/layers.h"
#include "app/match_autosave.h"
#include "app/program_state.h"
#include "app/window_icon.h"
#include "app/window_proc.h"
#include "audio/sound_player.h"
#include "common/error.h"
#include "common/gl_window.h"
#include "common/net_status.h"
#include "common/settings.h"
#include "gpu/shader_program.h"
#include "input/key_dispatch.h"
#include "platform/sys_input.h"
#include "render/camera.h"
#include "ui/bitmap_font.h"
#include "ui/console.h"
#include "ui/menu.h"
#include "ui/waiting_screen.h"

#include <algorithm>
#include <cstdint>

namespace
{
constexpr int ColourBits = 32;
constexpr double NearPlane = 0.1;
constexpr double FarPlane = 600.0;

// Both panels share the text colour.
constexpr uint8_t PanelText[3] = {30, 230, 30};
constexpr uint8_t ConsoleBackground[4] = {30, 30, 30, 220};
constexpr uint8_t ChatBoxBackground[4] = {255, 255, 255, 50};

// Both panels' text font.
constexpr const char* PanelFace = "Courier";
constexpr int32_t PanelFontSize = 14;
constexpr int32_t PanelFontWeight = 600;
constexpr int32_t ConsoleBaseHeight = 600; // the window height PanelFontSize is for

// The frame-rate font.
constexpr const char* FpsFace = "Impact";
constexpr int32_t FpsFontSize = 20;
constexpr int32_t FpsFontWeight = 600;
constexpr uint8_t FpsColour[3] = {255, 0, 0};

std::unique_ptr<CConsole> CreatePanel(int32_t top, int32_t left, int32_t width, int32_t height,
                                      const uint8_t (&background)[4], CLog* lines,
                                      CConsole::EnterHandler onEnter,
                                      int32_t fontSize = PanelFontSize)
{
    auto panel =
        std::make_unique<CConsole>(top, left, width, height, PanelText[0], PanelText[1],
                                   PanelText[2], background[0], background[1], background[2]);
    panel->Create(PanelFace, fontSize, PanelFontWeight, false);
    panel->backgroundColour[3] = background[3];
    panel->lines = lines;
    panel->onEnter = onEnter;
    return panel;
}
} // namespace

CRunScope::CRunScope() : previous(Current())
{
    Bind({&state.matchSession, &state.screen, &state.matchAnimation, &state.netLink,
          &state.netStatus});
}

CRunScope::~CRunScope()
{
    Bind(previous);
}

CRunScope::Bound CRunScope::Current()
{
    return {matchSession, screen, matchAnimation, netLink, netStatus};
}

void CRunScope::Bind(const Bound& bound)
{
    matchSession = bound.matchSession;
    screen = bound.screen;
    matchAnimation = bound.matchAnimation;
    netLink = bound.netLink;
    netStatus = bound.netStatus;
}

CProgramObjects::CProgramObjects()
{
    try
    {
        // 3. The optional GL extensions.
        settings.LoadExtensions();

        // 4. The camera.
        ownedCamera = std::make_unique<CCamera>(Vec3{0.0f, 0.0f, 20.0f}, Vec3{0.0f, 0.0f, 0.0f},
                                                Vec3{0.0f, 1.0f, 0.0f});
        camera = ownedCamera.get();

        // 5. The console over the top half of the window, showing the
        //    message log and running commands. Its text grows with the
        //    window's height, as the menus and the HUD do, from its size in
        //    a window 600 pixels high.
        const int32_t consoleFont =
            std::max(PanelFontSize, PanelFontSize * mainWindow->height / ConsoleBaseHeight) *
            std::clamp(settings.graphics.textSize, MinTextSize, MaxTextSize) / 100;
        ownedConsole = CreatePanel(0, 0, mainWindow->width, mainWindow->height / 2,
                                   ConsoleBackground, messageLog, ExecuteCommand, consoleFont);
        console = ownedConsole.get();

        // 6. The chat box at the bottom left, showing the chat log.
        ownedChatBox =
            CreatePanel(mainWindow->height - ChatBoxBottomGap, ChatBoxLeft, ChatBoxWidth,
                        ChatBoxHeight, ChatBoxBackground, &netStatus->chatLines, SendChatLine);
        chatBox = ownedChatBox.get();

        // 7. The menu, for the window's size, and the waiting screen of a
        //    network game being set up, which shows over it (without its
        //    font the menu shows alone).
        ownedMenu = std::make_unique<CMenu>(mainWindow->width, mainWindow->height);
        menu = ownedMenu.get();
        menu->LoadPictures();
        try
        {
            ownedWaitingScreen = std::make_unique<CWaitingScreen>();
        }
        catch (const CERROR& error)
        {
            LogLine("No waiting screen: " + error.message);
        }
        waitingScreen = ownedWaitingScreen.get();
        // It opens on what was played last, or on the saved match.
        menu->Select(menu->FirstEntry());
        RefreshResumeEntry();

        // 8. The cursor starts at the centre of the window.
        SysSetCursorPos(mainWindow->width / 2, mainWindow->height / 2);
        PointerPlacedAt(mainWindow->width / 2, mainWindow->height / 2);

        // 9. The shader-program holder; no program is loaded until a mode
        //    is chosen.
        ownedShaderProgram = std::make_unique<CShaderProgram>();
        shaderProgram = ownedShaderProgram.get();
    }
    catch (...)
    {
        // No name may outlive what this built.
        ReleaseProgramObjects();
        throw;
    }
}

CProgramObjects::~CProgramObjects()
{
    // A running game's models and displays, the shader programs, and every
    // name of the objects below unbound; then the members in reverse.
    ReleaseProgramObjects();
}

void CProgramObjects::CreateFpsFont()
{
    try
    {
        ownedFpsFont = std::make_unique<CBitmapFont>(FpsFace, FpsFontSize, FpsFontWeight, false,
                                                     FpsColour[0], FpsColour[1], FpsColour[2]);
    }
    catch (...)
    {
        ownedFpsFont.reset();
    }
    fpsFont = ownedFpsFont.get();
}

CProgram::CProgram()
{
    // 1. The message log, first, so that every later step can write to it.
    messageLog = &log;
}

CProgram::~CProgram()
{
    StopComputerPlayers();
    StopSound();
    log.RemoveAll();
    messageLog = nullptr;
    // A game still running releases its models and displays here too, while
    // the context lives; after a partial start-up as well.
    if (objects)
    {
        objects.reset();
    }
    else
    {
        ReleaseProgramObjects();
    }
    if (window)
    {
        mainWindow = nullptr;
        window->Destroy();
        window.reset();
    }
}

void CProgram::Initialise()
{
    // The hooks through which the lower layers report upward.
    ConnectLayers();

    // 2. The main window and its GL context.
    window = std::make_unique<CGLWindow>("Valdoran3D", settings.display.screenWidth,
                                         settings.display.screenHeight, ColourBits, NearPlane,
                                         FarPlane, settings.display.fullscreen, MainWndProc);
    mainWindow = window.get();
    window->Create();
    SetWindowIcon();

    // 3 to 9: the objects on the window.
    objects.emplace();
}

void CProgram::CreateFpsFont()
{
    if (objects)
    {
        objects->CreateFpsFont();
    }
}
