#include "remotewait.h"

#include <cerrno>
#include <chrono>
#include <poll.h>

bool waitFdOrStatus(const Manager &thread, int fd, short events, int ms)
{
    pollfd p[2] = {{thread.statusWakeFd(), POLLIN, 0}, {fd, events, 0}};
    const int n = poll(p, fd >= 0 ? 2 : 1, ms);
    return n > 0 && fd >= 0 && (p[1].revents & (events | POLLERR | POLLHUP | POLLNVAL)) != 0;
}

bool sleepInStatus(Manager &thread, Manager::Status status, int ms)
{
    using Clock = std::chrono::steady_clock;
    const Clock::time_point end = Clock::now() + std::chrono::milliseconds(ms);
    for (;;) {
        thread.drainStatusWake();
        if (thread.getStatus() != status)
            return false;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count();
        if (left <= 0)
            return true;
        waitFdOrStatus(thread, -1, 0, int(left) + 1);
    }
}
