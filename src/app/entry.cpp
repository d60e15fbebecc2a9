// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/entry.h"

#include "ai/computer_player.h"

#include "app/command_line.h"
#include "app/console_commands.h"
#include "app/data_directory.h"
#include "app/display_dialog.h"
#include "app/frame_pacing.h"
#include "app/lan_browser.h"
#include "app/layers.h"
#include "app/lobby_client.h"
#include "app/match_autosave.h"
#include "app/match_file.h"
#include "app/program.h"
#include "app/program_state.h"
#include "app/settings_file.h"
#include "app/window_icon.h"
#include "app/window_proc.h"
#include "assets/model_cache.h"
#include "audio/sound_player.h"
#include "common/error.h"
#include "common/frame_timer.h"
#include "common/gl_window.h"
#include "common/log.h"
#include "common/match_state.h"
#include "common/replay_state.h"
#include "common/settings.h"
#include "common/translate.h"
#include "gpu/shader_program.h"
#include "input/camera_input.h"
#include "input/how_to_play_pages.h"
#include "input/key_dispatch.h"
#include "input/press_queue.h"
#include "input/screen_actions.h"
#include "net/connection.h"
#include "platform/sys_events.h"
#include "platform/sys_files.h"
#include "platform/sys_input.h"
#include "platform/sys_message_box.h"
#include "platform/sys_paths.h"
#include "platform/sys_time.h"
#include "render/frame.h"
#include "render/match_animation.h"
#include "render/scene.h"
#include "render/shadow_map.h"
#include "ui/bitmap_font.h"
#include "ui/console.h"
#include "ui/feedback.h"
#include "ui/hud.h"
#include "ui/how_to_play.h"
#include "ui/menu.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace
{
// The message log's copy for --log-file; null when there is none.
SysLineFile logFile = nullptr;
} // namespace

void EnterDataDirectory(std::vector<std::string>& report)
{
    const std::string data = FindDataDirectory(SysProgramDirectory());
    if (!SysChangeDirectory(data))
    {
        const std::string problem = "The data folders Assets/, Shaders/, Avatars/ and Sounds/ "
                                    "were not found beside the program nor in its "
                                    "share/valdoran3d/.";
        report.push_back(problem);
        SysTellTerminal(problem);
    }
}

void StartMessageLogFile(const std::string& path, const std::vector<std::string>& report)
{
    if (!path.empty())
    {
        logFile = SysOpenLineFile(path);
        if (logFile != nullptr)
        {
            // What the window's making logged comes first (the full screen
            // it became among it), oldest first.
            const std::vector<std::string> earlier(messageLog->begin(), messageLog->end());
            for (auto line = earlier.rbegin(); line != earlier.rend(); ++line)
            {
                SysAppendLine(logFile, *line);
            }
            messageLog->mirror = [](const std::string& text) { SysAppendLine(logFile, text); };
        }
    }
    for (const std::string& text : report)
    {
        messageLog->AddLine(text);
    }
    if (!path.empty() && logFile == nullptr)
    {
        messageLog->AddLine("The log file " + path + " cannot be written.");
    }
}

void CloseMessageLogFile()
{
    SysCloseLineFile(logFile);
    logFile = nullptr;
}

void ApplyRememberedShading()
{
    // The remembered shading needs its program, which only the extensions
    // can run; without them the record's invariants switch both off.
    if (!settings.graphics.glExtensions || !SelectShaderMode(settings.graphics.shaderMode))
    {
        settings.graphics.shaderMode = FixedFunctionMode;
        settings.graphics.shadows = false;
    }
}

void StartRequestedGame(const CommandLine& line)
{
    // As the network page's "Host a game" or "Join a game" would.
    if (line.network != NetworkChoice::Unchanged && screen->mode == MainMenu && menu != nullptr)
    {
        StartNetworkGame();
    }
}

void CFrameLoop::DrawFrame(FrameKind kind)
{
    // Ambient motion advances by the time since the frame before; anything
    // else by the pass's own time, so a roll starting after a long wait
    // begins at its start.
    if (kind == AmbientFrame)
    {
        frameTimer.frameSeconds = static_cast<float>(secondsSinceFrame);
    }
    if (howToPlay.open)
    {
        RenderHowToPlayFrame();
    }
    else
    {
        RenderFrame();
    }
    mainWindow->SwapBuffers();
    ++framesDrawn;
    secondsSinceFrame = 0.0;
}

void CFrameLoop::RunFrame()
{
    frameTimer.Update();
    // Timers (a notice, the computer's pause, the ambient motion) run on the
    // whole time since the pass before. Motion runs on the time since the
    // loop last woke: nothing moved while it slept, so a roll, a slide or a
    // camera key started by the event that woke it starts from its start.
    const float passSeconds = frameTimer.frameSeconds;
    if (waited)
    {
        frameTimer.frameSeconds = static_cast<float>(frameTimer.now - wokeAt) * 0.001f;
        waited = false;
    }
    secondsSinceFrame += passSeconds;
    feedback.Advance(passSeconds);
    PlayWaitingPresses();
    // The moves made here go to the other instance; a game at one computer
    // lets them go.
    if (settings.network.networkGame)
    {
        ServiceConnection();
    }
    else
    {
        SendMovesMadeHere();
    }
    ServiceComputerPlayers(passSeconds);
    ServiceReplay(passSeconds);
    ServiceSound();
    ServiceLanGames();
    ServiceLobby();
    // A won demonstration plays again once its winner has been shown.
    if (TakeDemonstrationRestart())
    {
        PlayAgain();
    }
    // The camera keys need a captured cursor; with the cursor free the
    // movement keys can only move the light.
    if (!screen->cursorFree)
    {
        MouseLook();
        MovementKeys();
    }
    else if (lightKeysOn)
    {
        MovementKeys();
    }
    // The update step: the animation takes what this pass's commands did
    // to the match and moves on by the motion's time, ending rolls for the
    // session; the frame drawn after it only reads the match and the
    // animation.
    matchAnimation->Update(frameTimer.frameSeconds, *matchSession);
    // The piece under the pointer, looked at once for all the movements
    // this pass handled.
    LookUnderPointer();
    // A move that ended in this pass is on the disk before the next.
    AutosaveMatch();
    const FrameKind kind = NextFrame(passSeconds, secondsSinceFrame);
    if (kind != NoFrame)
    {
        DrawFrame(kind);
    }
    // Once the menu's first frame is on the screen, each pass loads one slice
    // of a game's models and textures (render/scene.h) until the first start
    // finds them kept; a pass with a slice to do does not sleep.
    const bool sliceDone = framesDrawn > 0 && AdvancePreload();
    if (kind == NoFrame && !sliceDone)
    {
        SysWaitForMessage(IdleWaitMilliseconds(secondsSinceFrame));
        waited = true;
        wokeAt = SysMilliseconds();
    }
}

void HandleMessage(const SysMessage& message)
{
    MainWndProc(message);
    InvalidateFrame();
}

int CFrameLoop::Run()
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
            HandleMessage(message);
            continue;
        }
        RunFrame();
    }
}

int RunProgram(int argc, const char* const* argv)
{
    const CommandLine line = ParseCommandLine(argc, argv);
    switch (line.action)
    {
    case CommandAction::Help:
        std::fputs(UsageText().c_str(), stdout);
        return 0;
    case CommandAction::Version:
        std::puts(VersionText().c_str());
        return 0;
    case CommandAction::Error:
        std::fprintf(stderr, "valdoran3d: %s\n%s", line.error.c_str(), ShortUsageText().c_str());
        return BadArgumentsExitCode;
    case CommandAction::Run:
        break;
    }
    // From here on a SIGTERM (or an interrupt) is a close request like the
    // window's close box, in the dialog as in the game.
    SysCatchCloseSignals();
    std::vector<std::string> settingsProblems;
    std::vector<std::string> startReport = LoadSettingsFile(settings, &settingsProblems);
    for (const std::string& problem : settingsProblems)
    {
        SysTellTerminal(problem);
    }
    RemoveLeftoverSettingsFiles();
    ApplyCommandLine(line, settings);
    SetRememberedSettings(settings);
    // A relative log file is meant from where the program was started.
    const std::string logPath = line.logFile.empty() || line.logFile[0] == '/'
                                    ? line.logFile
                                    : SysCurrentDirectory() + line.logFile;
    SetMatchFileFolder(SysCurrentDirectory());
    EnterDataDirectory(startReport);
    StartTranslations(FindLocaleDirectory(SysProgramDirectory()), settings.display.language);

    // 1. The display dialog, before any window exists.
    if (settings.display.askDisplaySettings || line.showDisplayDialog)
    {
        if (RunDisplayDialog() == DisplayDialogCancelled)
        {
            return 0;
        }
        RememberSettings(settings);
    }

    int exitCode = 1;
    {
        // The run's objects, destroyed in the reverse order of building when
        // this block ends, after a failed start-up too.
        CProgram program;
        try
        {
            program.Initialise();
        }
        catch (const CERROR& error)
        {
            SysMessageBox(error.message, "Initialization Failed", SysIcon::Error);
            return 1;
        }
        StartMessageLogFile(logPath, startReport);
        ApplyRememberedShading();
        // 10. The sound, once the log (and its file) can say what was found.
        StartSound();

        program.CreateFpsFont();
        CreateShadowMapTexture();
        frameTimer.lastTime = SysMilliseconds();
        StartRequestedGame(line);
        if (!line.openFile.empty())
        {
            OpenMatchFrom(line.openFile);
        }
        exitCode = program.Loop().Run();
        RememberGraphicsSettings(settings);
    }
    CloseMessageLogFile();
    return exitCode;
}
