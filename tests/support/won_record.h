// SPDX-License-Identifier: GPL-3.0-or-later
// A finished match to replay: random legal moves until a side wins, as the
// record of Ada (a person) against Bert (the computer at Medium), green
// first, at least eight moves long.
#pragma once

#include "game/match_record.h"

CMatchRecord WonRecord(unsigned seed);
