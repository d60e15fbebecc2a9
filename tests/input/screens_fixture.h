// The objects that key handling reaches, made as start-up makes them, on a
// real GL window (starting a game makes the HUD's textures and fonts): the
// message log, the camera, the console running
// commands, the chat box on the chat log, and the menu.
#pragma once

#include "app/console_commands.h"
#include "common/log.h"
#include "game/game.h"
#include "input/key_dispatch.h"
#include "input/press_queue.h"
#include "render/camera.h"
#include "support/model_files.h"
#include "ui/console.h"
#include "ui/feedback.h"
#include "ui/hud.h"
#include "ui/menu.h"

#include "support/gl_context.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

class Screens : public GLTest
{
  protected:
    ScratchModelFiles modelFiles; // a game can start without the real data files
    CLog log;
    CCamera view{{0.0f, 0.0f, 20.0f}, {0.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}};
    CConsole consolePanel{0, 0, 800, 300, 30, 230, 30, 30, 30, 30};
    CConsole chatPanel{440, 10, 500, 150, 30, 230, 30, 255, 255, 255};
    CMenu menuState{800, 600};

    void SetUp() override
    {
        GLTest::SetUp();
        messageLog = &log;
        camera = &view;
        consolePanel.lines = &log;
        consolePanel.onEnter = ExecuteCommand;
        chatPanel.lines = &game.chatLines;
        chatPanel.onEnter = SendChatLine;
        console = &consolePanel;
        chatBox = &chatPanel;
        menu = &menuState;
        ClearWaitingPresses();
        feedback.Clear();
        game.mode = MainMenu;
        game.winner = NoWinner;
    }

    void TearDown() override
    {
        // A game left running keeps its HUD, whose GL objects go before the
        // window.
        delete hud;
        hud = nullptr;
        menu = nullptr;
        chatBox = nullptr;
        console = nullptr;
        camera = nullptr;
        messageLog = nullptr;
        GLTest::TearDown();
    }

    static void Press(int vk, char typed = 0)
    {
        OnKeyDown(vk, TypedCharacter{typed, typed != 0 ? 1 : 0});
    }

    bool Logged(const std::string& line) const
    {
        return std::find(log.begin(), log.end(), line) != log.end();
    }
};
