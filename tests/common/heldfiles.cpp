/*
 * Holds the first fsync that arrives until release() or the limit, using a condition variable
 * under one mutex. released stays true afterwards, so every later fsync passes at once.
 */
#include "heldfiles.h"

#include <chrono>

HeldFiles::HeldFiles(int limit) : limitMs(limit), previous(setFileCalls(this)) {}

HeldFiles::~HeldFiles()
{
    // Releasing before putting the old calls back means a held writer is not left waiting.
    release();
    setFileCalls(previous);
}

bool HeldFiles::waitHeld(int timeoutMs)
{
    std::unique_lock<std::mutex> lock(mutex);
    return changed.wait_for(lock, std::chrono::milliseconds(timeoutMs), [this] { return held; });
}

bool HeldFiles::holding()
{
    std::lock_guard<std::mutex> lock(mutex);
    return held;
}

void HeldFiles::release()
{
    std::lock_guard<std::mutex> lock(mutex);
    released = true;
    changed.notify_all();
}

bool HeldFiles::limitReached()
{
    std::lock_guard<std::mutex> lock(mutex);
    return limitHit;
}

int HeldFiles::fsync(int fd)
{
    {
        std::unique_lock<std::mutex> lock(mutex);
        if (!released) {
            held = true;
            changed.notify_all();
            // When the limit passes, released is set too, so later fsyncs are not held again.
            if (!changed.wait_for(lock, std::chrono::milliseconds(limitMs), [this] { return released; })) {
                limitHit = true;
                released = true;
            }
            held = false;
        }
    }
    return FileCalls::fsync(fd);
}
