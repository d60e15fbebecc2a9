// SPDX-License-Identifier: GPL-3.0-or-later
#include "input/input_state.h"

#include "input/how_to_play_pages.h"

#include "input/camera_input.h"
#include "input/key_dispatch.h"
#include "input/press_queue.h"

// Returns mouse look, light keys, waiting presses, the pointer and the how-to pages to their start
// values.
void ResetInputState()
{
    ResetCameraInput();
    lightKeysOn = false;
    ClearWaitingPresses();
    ForgetPointer();
    ResetHowToPlay();
}
