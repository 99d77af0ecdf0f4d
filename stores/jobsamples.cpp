/*
 * Guards one Values record with a mutex. add updates it in place, while copies, reset and set go
 * through values() and set(), so source and target are each locked in turn.
 */
#include "jobsamples.h"

JobSamples::JobSamples(const JobSamples &other) : v(other.values()) {}

JobSamples &JobSamples::operator=(const JobSamples &other)
{
    if (this != &other)
        set(other.values());
    return *this;
}

void JobSamples::add(double value)
{
    std::lock_guard<std::mutex> hold(mutex);
    v.actual = value;
    if (v.count == 0) {
        v.min = v.max = v.mid = value;
        v.count = 1;
        return;
    }
    if (value > v.max)
        v.max = value;
    if (value < v.min)
        v.min = value;
    // Running mean, for example mid 4 over 2 samples, then value 10: (10 + 2·4) / 3 = 6.
    v.mid = (value + v.count * v.mid) / (v.count + 1);
    ++v.count;
}

void JobSamples::reset()
{
    set(Values());
}

JobSamples::Values JobSamples::values() const
{
    std::lock_guard<std::mutex> hold(mutex);
    return v;
}

void JobSamples::set(const Values &values)
{
    std::lock_guard<std::mutex> hold(mutex);
    v = values;
}
