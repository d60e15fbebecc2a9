// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/console_commands.h"

#include "app/game_dialog.h"
#include "app/speed_test.h"
#include "common/log.h"
#include "common/match_state.h"
#include "common/net_status.h"
#include "common/settings.h"
#include "gpu/shader_program.h"
#include "net/connection.h"
#include "net/message_handler.h"
#include "platform/sys_events.h"
#include "render/view_placement.h"
#include "ui/console.h"
#include "ui/frame_rate.h"

#include <cctype>

namespace
{
const char* const ExitQuestion = "A match is running: type exit again to leave the program";

// Set by an "exit" during a match; the next command, if "exit", leaves.
bool exitAsked = false;

void Exit()
{
    if (screen.mode != MainMenu && !exitAsked)
    {
        exitAsked = true;
        LogLine(ExitQuestion);
        return;
    }
    LogLine("Leaving the program");
    SysPostQuit(0);
}

void Reflections()
{
    settings.reflections = true;
    LogLine("Reflections on");
}

const char* ShadingName(int mode)
{
    switch (mode)
    {
    case PhongMode:
        return "Lighting: per pixel (phong)";
    case NormalMapMode:
        return "Lighting: per pixel with normal maps";
    default:
        return "Lighting: fixed function";
    }
}

// The shading commands; without the GL extensions shaderMode stays 0 and
// shadows off (the frame relies on it), and the log says why.
bool ChooseShading(int mode)
{
    if (!SelectShaderMode(mode))
    {
        LogLine(NoShaderSupportText);
        return false;
    }
    LogLine(ShadingName(mode));
    return true;
}

// Fixed-function lighting draws no shadows, so they are switched off with
// it, as the game settings dialog shows them.
void GlStandard()
{
    if (ChooseShading(FixedFunctionMode) && settings.shadows)
    {
        settings.shadows = false;
        LogLine("Shadows off: they need per-pixel lighting");
    }
}

void Phong()
{
    ChooseShading(PhongMode);
}

void NormalMap()
{
    ChooseShading(NormalMapMode);
}

// Shadows need a program: in fixed-function lighting this also does what
// "phong" does.
void Shadows()
{
    if (!settings.glExtensions)
    {
        LogLine(NoShaderSupportText);
        return;
    }
    settings.shadows = true;
    LogLine("Shadows on");
    if (settings.shaderMode == FixedFunctionMode)
    {
        ChooseShading(PhongMode);
    }
}

void FpsOn()
{
    showFps = true;
    LogLine("Frame rate shown");
}

void FpsOff()
{
    showFps = false;
    LogLine("Frame rate hidden");
}

// The marks of where the selected piece's moves can end, as "Show moves" in
// the game settings.
void ShowMoves()
{
    settings.showMoves = true;
    LogLine("Move marks shown");
}

void HideMoves()
{
    settings.showMoves = false;
    LogLine("Move marks hidden");
}

// How quickly the computer plays out its moves, as in the game settings.
void PaceNormal()
{
    settings.computerPace = NormalPace;
    LogLine("The computer plays at a normal pace");
}

void PaceFast()
{
    settings.computerPace = FastPace;
    LogLine("The computer plays fast");
}

void Home()
{
    if (screen.mode == MainMenu)
    {
        LogLine("No match is running");
        return;
    }
    ReturnCameraToViewSide();
    LogLine("Camera back behind " + settings.GetPlayerName(ViewSide()));
}

void CloseConnectionCommand()
{
    if (netLink.state == Idle)
    {
        LogLine("No connection is open");
        return;
    }
    CloseConnection();
}

void Help();

// The console is closed while the test draws, so it measures the scene and
// not the panel, and opened again to show the figures.
void SpeedTest()
{
    const bool open = console != nullptr && console->state == Open;
    if (open)
    {
        console->ToggleInstant();
    }
    RunSpeedTest();
    if (open)
    {
        console->ToggleInstant();
    }
}

struct ConsoleCommand
{
    const char* name;
    const char* help; // one line for "help"
    void (*run)();
};

// One line per command.
constexpr ConsoleCommand Commands[] = {
    {"help", "this list", Help},
    {"exit", "leave the program (asks first during a match)", Exit},
    {"glstandard", "fixed-function lighting, without shadows", GlStandard},
    {"phong", "per-pixel lighting", Phong},
    {"normalmap", "per-pixel lighting with normal maps", NormalMap},
    {"shadows", "shadows on (with per-pixel lighting)", Shadows},
    {"reflections", "reflections of the pieces in the board on", Reflections},
    {"home", "the camera back behind your side (key Home)", Home},
    {"close connection", "end the network connection", CloseConnectionCommand},
    {"fpson", "show the frame rate", FpsOn},
    {"fpsoff", "hide the frame rate", FpsOff},
    {"showmoves", "mark where the selected die can go", ShowMoves},
    {"hidemoves", "no marks of where the selected die can go", HideMoves},
    {"pace normal", "the computer pauses as a person would before its moves", PaceNormal},
    {"pace fast", "the computer plays its moves with short pauses", PaceFast},
    {"speedtest", "each shading a moment, its frames a second, and a suggestion", SpeedTest},
};

// The log shows its newest line at the bottom: the list is added in order.
void Help()
{
    LogLine("Commands (any letter case):");
    for (const ConsoleCommand& entry : Commands)
    {
        LogLine(std::string("  ") + entry.name + " - " + entry.help);
    }
}

std::string CommandWord(const std::string& text)
{
    const size_t slash = text.rfind('/');
    if (slash == std::string::npos || slash == 0)
    {
        return text;
    }
    return text.substr(0, slash - 1);
}

std::string LowerCase(std::string text)
{
    for (char& c : text)
    {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return text;
}

const ConsoleCommand* FindCommand(const std::string& command)
{
    const std::string wanted = LowerCase(command);
    for (const ConsoleCommand& entry : Commands)
    {
        if (wanted == entry.name)
        {
            return &entry;
        }
    }
    return nullptr;
}
} // namespace

void ExecuteCommand(std::string text)
{
    LogLine(std::string(CConsole::Prompt) + text);
    const ConsoleCommand* const command = FindCommand(CommandWord(text));
    const bool answeringExit = exitAsked;
    if (command == nullptr)
    {
        LogLine("Unrecognized command: " + text + " (type help for the list)");
    }
    else
    {
        command->run();
    }
    // A question about exit holds for the next command only.
    if (answeringExit)
    {
        exitAsked = false;
    }
    RefreshGameSettingsDialog();
    if (console != nullptr)
    {
        console->ResetInput();
    }
}

void ForgetExitQuestion()
{
    exitAsked = false;
}

void SendChatLine(std::string text)
{
    if (settings.networkGame && !text.empty())
    {
        // Appended in turn: "[" + name makes GCC 12 warn of an overlapping
        // copy that cannot happen (-Wrestrict).
        std::string line = "[";
        line += settings.GetPlayerName(LocalSide());
        line += "] ";
        line += text;
        netStatus.chatLines.AddLine(line);
        SendChatText(text);
    }
    if (chatBox != nullptr)
    {
        chatBox->ResetInput();
    }
}
