// SPDX-License-Identifier: GPL-3.0-or-later
// GameEvents: what the rules report to the layers above them, which they do
// not call themselves: the connection (net/), the scene and its displays
// (render/, ui/), the sound (audio/). app/ connects every hook at start-up
// (ConnectLayers); a hook left null does nothing, so the rules also run on
// their own.
//
// Each hook runs at once, inside the rule that reports it, so the order of
// effects is the order the rules state (a step goes to the other instance
// before the step can end the turn).
#pragma once

#include "common/types.h"
#include "common/vector.h"

struct GameEvents
{
    // A step made here in the mover's own view, and an undo made here: both
    // for the other instance. Steps and undos that came from it are not
    // reported.
    void (*stepTaken)(PickName piece, StepDir dir) = nullptr;
    void (*stepUndone)() = nullptr;

    // The view behind a side: the camera's eye, target and up, and the
    // light's position (x, y, z, w).
    void (*viewPlaced)(const Vec3& eye, const Vec3& target, const Vec3& up,
                       const float (&light)[4]) = nullptr;

    // The camera alone back behind a side: eye, target and up.
    void (*cameraPlaced)(const Vec3& eye, const Vec3& target, const Vec3& up) = nullptr;

    // A game is starting: before the rules set the board up, the scene's
    // models are loaded and the scene's motion is put at rest; after, the
    // displays are made. Either may throw CERROR, which the game start
    // catches (and then reports loadFailed and closes the game).
    void (*sceneOpening)() = nullptr;
    void (*sceneOpened)() = nullptr;

    // A network game is starting (once the other player's name came).
    void (*networkGameStarting)() = nullptr;

    // The move just accepted has won the match for `winner` (its last roll
    // is still under way): the sound of the match's end.
    void (*matchDecided)(int winner) = nullptr;

    // Starting the game failed; the loader has logged the reason.
    void (*loadFailed)() = nullptr;

    // A game is closing: a network game's connection first, then, after the
    // rules have released the pieces' models, everything sceneOpening and
    // sceneOpened made.
    void (*connectionClosing)() = nullptr;
    void (*sceneClosed)() = nullptr;
};

extern GameEvents gameEvents;

// Calls the hook when it is set.
template <typename... Args, typename... Given> void Report(void (*hook)(Args...), Given&&... args)
{
    if (hook != nullptr)
    {
        hook(static_cast<Given&&>(args)...);
    }
}
