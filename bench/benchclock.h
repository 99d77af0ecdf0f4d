#ifndef BENCHCLOCK_H
#define BENCHCLOCK_H

// Clocks of the in-process benchmarks: CPU seconds of this process, and
// monotonic wall seconds.

#include <ctime>

inline double clockSeconds(clockid_t clock)
{
    timespec ts{};
    clock_gettime(clock, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) / 1e9;
}

inline double cpuSeconds()
{
    return clockSeconds(CLOCK_PROCESS_CPUTIME_ID);
}

inline double wallSeconds()
{
    return clockSeconds(CLOCK_MONOTONIC);
}

#endif // BENCHCLOCK_H
