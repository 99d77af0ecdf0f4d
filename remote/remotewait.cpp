#include "remotewait.h"

#include <algorithm>
#include <unistd.h>

bool sleepInStatus(const Manager &thread, Manager::Status status, int ms)
{
    const int step = 50;
    for (int slept = 0; slept < ms; slept += step) {
        if (thread.getStatus() != status)
            return false;
        usleep(useconds_t(std::min(step, ms - slept)) * 1000);
    }
    return thread.getStatus() == status;
}
