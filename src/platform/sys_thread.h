// SPDX-License-Identifier: GPL-3.0-or-later
// Threads that work in the background.
#pragma once

// Lowers the calling thread's scheduling priority to the least, so that the
// frame loop and the GL driver's threads run first whenever they can; threads
// it creates afterwards start at that priority too. Does nothing where the
// system refuses.
void SysLowerThreadPriority();
