// SPDX-License-Identifier: GPL-3.0-or-later
// The C library's heap: handing freed memory back to the system.
#pragma once

// Returns the heap's free pages to the system (after a game closes, the
// buffers of its start have been freed but the C library keeps them).
void SysReturnFreedMemory();
