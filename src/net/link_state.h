// SPDX-License-Identifier: GPL-3.0-or-later
// What the network code keeps for the run that the layers above it read or
// set: the state of the connection (the main menu starts one, the console
// and the frame loop ask after it), the other side's moves waiting to be
// applied, and the hooks through which the connection asks for what only
// those layers can do.
#pragma once

#include "common/types.h"

#include <cstdint>
#include <vector>

// One step or undo of the other side as it was received, with the check its
// sender made when it had one: its count of moves sent and the checksum of
// the position after the move. An undo has the piece QueuedUndo.
struct CQueuedMove
{
    PickName piece = 0;
    StepDir direction = NoStep; // in the mover's own view, as it came
    bool checked = false;
    uint32_t sequence = 0;
    uint32_t checksum = 0;
};

struct CLinkState
{
    NetState state = Idle;
    // The other side's steps and undos, oldest first; each is submitted to
    // the match once no roll is under way (ApplyQueuedMoves).
    std::vector<CQueuedMove> moveQueue;
};

extern CLinkState netLink;

// What the connection reports to the layers above it. app/ connects them at
// start-up (ConnectLayers); a hook left null does nothing. They stay
// connected across ResetNetState.
struct NetHooks
{
    // The other player's name message has come: the game starts.
    void (*startGame)() = nullptr;
    // A network game goes on at this computer while the other player's side
    // is to move: the view goes behind that side, which is played here now.
    void (*placeViewForSide)(int side) = nullptr;
};

extern NetHooks netHooks;
