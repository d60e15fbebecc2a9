/*
 * Asks the C library to release free heap memory, keeping no padding.
 */
#include "platform/sys_memory.h"

#include <malloc.h>

void SysReturnFreedMemory()
{
    malloc_trim(0);
}
