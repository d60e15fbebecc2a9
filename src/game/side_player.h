// SPDX-License-Identifier: GPL-3.0-or-later
// Who plays a side: a person, or the computer at one of its strengths.
#pragma once

#include <cstdint>

enum SidePlayer : int32_t
{
    Person = 0,
    ComputerEasy = 1,
    ComputerMedium = 2,
    ComputerHard = 3,
};

constexpr bool IsSidePlayer(int32_t value)
{
    return value >= Person && value <= ComputerHard;
}
