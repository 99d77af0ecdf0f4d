#ifndef BENCHCLOCK_H
#define BENCHCLOCK_H

// Clocks of the in-process benchmarks: CPU seconds of this process, and
// monotonic wall seconds.

#include <ctime>

inline double cpuSeconds()
{
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) / 1e9;
}

inline double wallSeconds()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) / 1e9;
}

#endif // BENCHCLOCK_H
