#include "app/console_commands.h"

#include "common/log.h"
#include "common/settings.h"
#include "game/game.h"
#include "gpu/shader_program.h"
#include "net/connection.h"
#include "platform/sys_events.h"
#include "ui/console.h"
#include "ui/frame_rate.h"

namespace
{
void Exit()
{
    SysPostQuit(0);
}

void Reflections()
{
    settings.reflections = true;
}

// The shading commands; without the GL extensions shaderMode stays 0 and
// shadows off (the frame relies on it), and the log says why.
void ChooseShading(int mode)
{
    if (!SelectShaderMode(mode))
    {
        LogLine(NoShaderSupportText);
    }
}

void GlStandard()
{
    ChooseShading(0);
}

void Phong()
{
    ChooseShading(1);
}

void NormalMap()
{
    ChooseShading(2);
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
    if (settings.shaderMode == 0)
    {
        ChooseShading(1);
    }
}

void FpsOn()
{
    showFps = true;
}

void FpsOff()
{
    showFps = false;
}

// The marks of where the selected piece's moves can end, as "Show moves" in
// the game settings.
void ShowMoves()
{
    settings.showMoves = true;
}

void HideMoves()
{
    settings.showMoves = false;
}

struct ConsoleCommand
{
    const char* name;
    void (*run)();
};

// One line per command.
constexpr ConsoleCommand Commands[] = {
    {"exit", Exit},
    {"glstandard", GlStandard},
    {"phong", Phong},
    {"normalmap", NormalMap},
    {"shadows", Shadows},
    {"reflections", Reflections},
    {"close connection", CloseConnection},
    {"fpson", FpsOn},
    {"fpsoff", FpsOff},
    {"showmoves", ShowMoves},
    {"hidemoves", HideMoves},
};

std::string CommandWord(const std::string& text)
{
    const size_t slash = text.rfind('/');
    if (slash == std::string::npos || slash == 0)
    {
        return text;
    }
    return text.substr(0, slash - 1);
}
} // namespace

void ExecuteCommand(std::string text)
{
    const std::string command = CommandWord(text);
    bool known = false;
    for (const ConsoleCommand& entry : Commands)
    {
        if (command == entry.name)
        {
            entry.run();
            known = true;
            break;
        }
    }
    if (!known)
    {
        LogLine("Unrecognized command");
    }
    if (console != nullptr)
    {
        console->ResetInput();
    }
}

void SendChatLine(std::string text)
{
    if (settings.networkGame && !text.empty())
    {
        const int localSide = settings.redIsLocal ? RedSide : GreenSide;
        game.chatLines.AddLine("[" + settings.GetPlayerName(localSide) + "] " + text);
        SendChatText(text);
    }
    if (chatBox != nullptr)
    {
        chatBox->ResetInput();
    }
}
