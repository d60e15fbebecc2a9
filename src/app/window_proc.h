// SPDX-License-Identifier: GPL-3.0-or-later
// The window procedure: routes each message from the platform to its
// handler (window size, focus, frame timer, keys, clicks).
#pragma once

struct SysMessage;

void MainWndProc(const SysMessage& message);
