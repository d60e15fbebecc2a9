/*
 * Handles the text submitted from the console and the chat box. ExecuteCommand cuts off a trailing
 * part with CommandWord, looks the rest up in the Commands table by exact, case-sensitive match
 * and runs the entry found. SendChatLine adds the line to the local chat log and sends it, in a
 * network game only. Both reset their panel's input line at the end, whether or not the text was
 * of use.
 */
#include "ui/console_commands.h"

#include "app/settings.h"
#include "game/game.h"
#include "net/connection.h"
#include "platform/sys_events.h"
#include "ui/console.h"
#include "ui/log.h"

bool showFps = false;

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

void FpsOn()
{
    showFps = true;
}

void FpsOff()
{
    showFps = false;
}

struct ConsoleCommand
{
    const char* name;
    void (*run)();
};

// One line per command. The shader commands ("glstandard", "phong",
// "normalmap", "shadows") belong beside the shader programs; each joins this
// table as its subsystem provides it.
constexpr ConsoleCommand Commands[] = {
    {"exit", Exit},     {"reflections", Reflections},          {"fpson", FpsOn},
    {"fpsoff", FpsOff}, {"close connection", CloseConnection},
};

std::string CommandWord(const std::string& text)
{
    const size_t slash = text.rfind('/');
    if (slash == std::string::npos || slash == 0)
    {
        return text;
    }
    // The character before the slash is dropped with it: in "fpson /x" the slash is at 6 and five
    // characters remain, "fpson".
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
