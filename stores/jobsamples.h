#ifndef JOBSAMPLES_H
#define JOBSAMPLES_H

// One measure of a job (the blade motor's temperature or absorption): the latest
// value and the running minimum, maximum, mean and count. The link thread adds
// the samples it polls while the screens reset and read them, so every access,
// the copies included, holds the object's own small lock; readers take a
// snapshot with values().

#include <cstdint>
#include <mutex>

class JobSamples
{
public:
    struct Values {
        double actual = 0.0;
        double min = 0.0;
        double max = 0.0;
        double mid = 0.0;
        uint32_t count = 0;
    };

    JobSamples() = default;
    JobSamples(const JobSamples &other);
    JobSamples &operator=(const JobSamples &other);

    void add(double value);
    void reset();
    Values values() const;
    // Puts given figures in place (a report rebuilt from known figures).
    void set(const Values &values);

private:
    mutable std::mutex mutex;
    Values v;
};

#endif // JOBSAMPLES_H
