// SPDX-License-Identifier: GPL-3.0-or-later
// One instance of the program without a window, for the network tests: the
// message log and the two panels exist as the start-up makes them, and one
// frame is the network service followed by the end of every roll that has
// run for RollFrames frames (what the piece drawing does over time).
#pragma once

#include "app/console_commands.h"
#include "common/log.h"
#include "common/settings.h"
#include "game/game.h"
#include "game/player.h"
#include "net/connection.h"
#include "ui/console.h"

#include <chrono>
#include <map>
#include <string>
#include <thread>

namespace net_instance
{
constexpr int RollFrames = 3;

inline std::map<CPiece*, int>& RollAges()
{
    static std::map<CPiece*, int> ages;
    return ages;
}

inline void CreatePanels()
{
    messageLog = new CLog();
    console = new CConsole(0, 0, 800, 300, 30, 230, 30, 30, 30, 30);
    chatBox = new CConsole(440, 10, 500, 150, 30, 230, 30, 255, 255, 255);
    console->lines = messageLog;
    console->onEnter = ExecuteCommand;
    chatBox->lines = &game.chatLines;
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

// Ends each roll once it has run for RollFrames frames.
inline void AdvanceRolls()
{
    for (CPlayer& player : players)
    {
        for (CPiece& piece : player.pieces)
        {
            if (piece.rollDir == NoStep)
            {
                RollAges().erase(&piece);
                continue;
            }
            if (++RollAges()[&piece] >= RollFrames)
            {
                piece.CommitRoll();
                piece.rollDir = NoStep;
                RollAges().erase(&piece);
            }
        }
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
    for (const CPlayer& player : players)
    {
        for (const CPiece& piece : player.pieces)
        {
            if (piece.rollDir != NoStep)
            {
                return false;
            }
        }
    }
    return true;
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
