// SPDX-License-Identifier: GPL-3.0-or-later
// The millisecond clock.
#pragma once

#include <cstdint>

// Milliseconds since the platform started; a 32-bit counter that wraps.
uint32_t SysMilliseconds();
