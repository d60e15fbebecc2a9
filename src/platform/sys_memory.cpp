// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/sys_memory.h"

#include <malloc.h>

// A pad of 0 asks for no spare room at the heap's top.
void SysReturnFreedMemory()
{
    malloc_trim(0);
}
