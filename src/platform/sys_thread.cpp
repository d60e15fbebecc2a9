// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/sys_thread.h"

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace
{
constexpr int LeastPriority = 19; // the highest nice value
}

void SysLowerThreadPriority()
{
    // On Linux a thread's nice value is its own: PRIO_PROCESS with the
    // thread's id changes this thread only.
    const id_t thread = static_cast<id_t>(syscall(SYS_gettid));
    setpriority(PRIO_PROCESS, thread, LeastPriority);
}
