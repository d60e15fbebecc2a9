// SPDX-License-Identifier: GPL-3.0-or-later
// The clocks the benchmark programs read: processor time of a clock (the
// calling thread's or the whole process's, all threads) and wall time, both
// in seconds.
#pragma once

#include <chrono>
#include <ctime>

inline double CpuSeconds(clockid_t clock)
{
    timespec t{};
    clock_gettime(clock, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

inline double Now()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}
