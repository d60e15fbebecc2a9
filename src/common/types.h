// SPDX-License-Identifier: GPL-3.0-or-later
// Shared types of the program: the screen it shows and the state of the
// connection. The board's own numbering is the rules' (game/board.h).
#pragma once

#include "game/board.h"

#include <cstdint>

// What the frame shows and what the keys do.
enum GameMode : int32_t
{
    Playing = 0,
    MainMenu = 1,
    InGameMenu = 2,
};

// The state of the network connection.
enum NetState : int32_t
{
    Idle = 0,
    Starting = 1,
    Connecting = 2,
    Connected = 3,
    ResolveFailed = 4,
};
