// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/sys_time.h"

#include <SDL.h>

// Reads SDL's tick counter; unsigned subtraction of two readings survives a wrap.
uint32_t SysMilliseconds()
{
    return SDL_GetTicks();
}
