// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/program_state.h"

#include "ai/computer_player.h"
#include "app/console_commands.h"
#include "app/entry.h"
#include "app/frame_pacing.h"
#include "app/game_dialog.h"
#include "app/layers.h"
#include "app/match_autosave.h"
#include "app/settings_file.h"
#include "assets/model_cache.h"
#include "audio/sound_player.h"
#include "common/common_state.h"
#include "common/error.h"
#include "common/gl_window.h"
#include "common/log.h"
#include "common/match_state.h"
#include "common/net_status.h"
#include "common/settings.h"
#include "common/translate.h"
#include "gpu/shader_program.h"
#include "input/input_state.h"
#include "net/connection.h"
#include "platform/sys_events.h"
#include "platform/sys_input.h"
#include "render/camera.h"
#include "render/render_state.h"
#include "ui/console.h"
#include "ui/menu.h"
#include "ui/ui_state.h"
#include "ui/waiting_screen.h"

#include <cstdint>
#include <memory>

namespace
{
// Both panels share the text colour.
constexpr uint8_t PanelText[3] = {30, 230, 30};
constexpr uint8_t ConsoleBackground[4] = {30, 30, 30, 220};
constexpr uint8_t ChatBoxBackground[4] = {255, 255, 255, 50};

// Both panels' text font.
constexpr const char* PanelFace = "Courier";
constexpr int32_t PanelFontSize = 14;
constexpr int32_t PanelFontWeight = 600;

CConsole* CreatePanel(int32_t top, int32_t left, int32_t width, int32_t height,
                      const uint8_t (&background)[4], CLog* lines, CConsole::EnterHandler onEnter)
{
    auto panel =
        std::make_unique<CConsole>(top, left, width, height, PanelText[0], PanelText[1],
                                   PanelText[2], background[0], background[1], background[2]);
    panel->Create(PanelFace, PanelFontSize, PanelFontWeight, false);
    panel->backgroundColour[3] = background[3];
    panel->lines = lines;
    panel->onEnter = onEnter;
    return panel.release();
}
} // namespace

void BuildProgramObjects()
{
    // 3. The optional GL extensions.
    settings.LoadExtensions();

    // 4. The camera.
    camera = new CCamera({0.0f, 0.0f, 20.0f}, {0.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f});

    // 5. The console over the top half of the window, showing the message
    //    log and running commands.
    console = CreatePanel(0, 0, mainWindow->width, mainWindow->height / 2, ConsoleBackground,
                          messageLog, ExecuteCommand);

    // 6. The chat box at the bottom left, showing the chat log.
    chatBox = CreatePanel(mainWindow->height - ChatBoxBottomGap, ChatBoxLeft, ChatBoxWidth,
                          ChatBoxHeight, ChatBoxBackground, &netStatus.chatLines, SendChatLine);

    // 7. The menu, for the window's size, and the waiting screen of a
    //    network game being set up, which shows over it (without its font
    //    the menu shows alone).
    menu = new CMenu(mainWindow->width, mainWindow->height);
    menu->LoadPictures();
    try
    {
        waitingScreen = new CWaitingScreen();
    }
    catch (const CERROR& error)
    {
        LogLine("No waiting screen: " + error.message);
        waitingScreen = nullptr;
    }
    RefreshResumeEntry();

    // 8. The cursor starts at the centre of the window.
    SysSetCursorPos(mainWindow->width / 2, mainWindow->height / 2);

    // 9. The shader-program holder; no program is loaded until a mode is chosen.
    shaderProgram = new CShaderProgram();
}

void ReleaseProgramObjects()
{
    ResetMatchState();
    ResetRenderState();  // the pieces' models and the animation too
    ReleaseModelCache(); // after the scene stopped showing the kept models
    ResetUiState();
    ReleaseShaderProgram();
}

void ResetProgramState()
{
    CloseGameSettingsDialog();
    ForgetExitQuestion();
    ResetComputerPlayers();
    StopSound();
    ReleaseProgramObjects();
    delete messageLog;
    messageLog = nullptr;
    ResetNetState();
    ResetInputState();
    ResetCommonState();
    ForgetMatchRecord();
    SetRememberedSettings(CSettings());
    ApplyLanguage(settings.language);
    SysDiscardPostedMessages();
    InvalidateFrame();
    ConnectLayers();
}
