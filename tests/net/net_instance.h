// SPDX-License-Identifier: GPL-3.0-or-later
// One instance of the program without a window, for the network tests: the
// message log and the two panels exist as the start-up makes them, and one
// frame is the network service followed by the end of a roll that has run
// for RollFrames frames (what the animation does over time). A person here
// moves by submitting commands to the match session, as the keys do.
#pragma once

#include "app/console_commands.h"
#include "common/log.h"
#include "common/match_state.h"
#include "common/net_status.h"
#include "common/settings.h"
#include "net/connection.h"
#include "ui/console.h"

#include <chrono>
#include <string>
#include <thread>

namespace net_instance
{
constexpr int RollFrames = 3;

// Frames the roll under way has run.
inline int& RollAge()
{
    static int age = 0;
    return age;
}

inline void CreatePanels()
{
    messageLog = new CLog();
    console = new CConsole(0, 0, 800, 300, 30, 230, 30, 30, 30, 30);
    chatBox = new CConsole(440, 10, 500, 150, 30, 230, 30, 255, 255, 255);
    console->lines = messageLog;
    console->onEnter = ExecuteCommand;
    chatBox->lines = &netStatus.chatLines;
    chatBox->onEnter = SendChatLine;
    console->ResetInput();
    chatBox->ResetInput();
}

inline void DestroyPanels()
{
    delete chatBox;
    delete console;
    delete messageLog;
    chatBox = nullptr;
    console = nullptr;
    messageLog = nullptr;
}

// Settings of one side of a network game, as the game settings dialog
// leaves them: the host's colour moves first on both machines.
inline void SetNetworkSettings(bool host, int localSide, const std::string& name, uint16_t port,
                               const std::string& address = "127.0.0.1")
{
    settings.networkGame = true;
    settings.hostGame = host;
    settings.redIsLocal = localSide == RedSide;
    settings.greenIsLocal = localSide == GreenSide;
    settings.firstPlayer = host ? localSide : 1 - localSide;
    settings.playerNames[localSide] = name;
    settings.port = port;
    settings.ipAddress = address;
}

// Ends the roll under way once it has run for RollFrames frames.
inline void AdvanceRolls()
{
    if (!matchSession.Rolling())
    {
        RollAge() = 0;
        return;
    }
    if (++RollAge() >= RollFrames)
    {
        matchSession.RollFinished();
        RollAge() = 0;
    }
}

// A frame also lets a little time pass, as a drawn frame does, so that bytes
// on their way through the loopback device arrive.
inline void Frame(bool rolls = true)
{
    std::this_thread::sleep_for(std::chrono::microseconds(50));
    if (settings.networkGame)
    {
        ServiceConnection();
    }
    if (rolls)
    {
        AdvanceRolls();
    }
}

inline bool AllAtRest()
{
    return !matchSession.Rolling();
}

inline const CMatch& Match()
{
    return matchSession.Match();
}

// What a person here does to the side to move: selects its piece `index`,
// steps the selected piece in `dir` (the mover's own view, as the arrow keys
// give it), takes the latest step back. Each says why it was refused, or
// StepAllowed.
inline StepRefusal PersonSelects(int index)
{
    const int side = Match().SideToMove();
    return matchSession.Submit({CommandKind::Select, CommandOrigin::Person, side, index, NoStep});
}

inline StepRefusal PersonSteps(StepDir dir)
{
    const int side = Match().SideToMove();
    return matchSession.Submit({CommandKind::Step, CommandOrigin::Person, side,
                                Match().Move().selected, ToRedView(side, dir)});
}

inline StepRefusal PersonUndoes()
{
    const int side = Match().SideToMove();
    return matchSession.Submit(
        {CommandKind::Undo, CommandOrigin::Person, side, Match().Move().selected, NoStep});
}

inline bool LogHas(const CLog* log, const std::string& line)
{
    if (log == nullptr)
    {
        return false;
    }
    for (const std::string& entry : *log)
    {
        if (entry == line)
        {
            return true;
        }
    }
    return false;
}
} // namespace net_instance
