/*
 * Waits with poll on a descriptor together with a wake-up descriptor, so a thread's status change
 * ends any wait at once.
 */
#include "remotewait.h"

#include <cerrno>
#include <chrono>
#include <poll.h>

bool waitFdOrWake(int fd, short events, int wakeFd, int ms)
{
    // poll() passes over a negative descriptor.
    pollfd p[2] = {{fd, events, 0}, {wakeFd, POLLIN, 0}};
    // A readable wake descriptor alone, a timeout or a poll error all give false.
    return poll(p, 2, ms) > 0 && (p[0].revents & (events | POLLERR | POLLHUP | POLLNVAL)) != 0;
}

bool waitFdOrStatus(const Manager &thread, int fd, short events, int ms)
{
    return waitFdOrWake(fd, events, thread.statusWakeFd(), ms);
}

bool sleepInStatus(Manager &thread, Manager::Status status, int ms)
{
    using Clock = std::chrono::steady_clock;
    const Clock::time_point end = Clock::now() + std::chrono::milliseconds(ms);
    for (;;) {
        // The wake is drained before the status is read, so a change made after this point signals
        // again and ends the coming wait.
        thread.drainStatusWake();
        if (thread.getStatus() != status)
            return false;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count();
        if (left <= 0)
            return true;
        // One extra millisecond keeps the wait from ending just short of the deadline.
        waitFdOrStatus(thread, -1, 0, int(left) + 1);
    }
}
