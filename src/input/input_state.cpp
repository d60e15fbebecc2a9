#include "input/input_state.h"

#include "input/camera_input.h"
#include "input/key_dispatch.h"

void ResetInputState()
{
    ResetCameraInput();
    lightKeysOn = false;
}
