/*
 * Wake-ups are counted under wakeLock; waitForWake waits for the count to move past the caller's
 * earlier reading, so a wake() in between still ends the wait.
 */
#include "framequeue.h"

unsigned FrameQueue::wakeCount() const
{
    std::lock_guard<std::mutex> lock(wakeLock);
    return wakes;
}

bool FrameQueue::waitForWake(unsigned seen, std::chrono::steady_clock::time_point deadline) const
{
    std::unique_lock<std::mutex> lock(wakeLock);
    return woken.wait_until(lock, deadline, [this, seen] { return wakes != seen; });
}

void FrameQueue::wake()
{
    {
        std::lock_guard<std::mutex> lock(wakeLock);
        ++wakes;
    }
    woken.notify_all();
}
