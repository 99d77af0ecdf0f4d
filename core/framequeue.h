#ifndef FRAMEQUEUE_H
#define FRAMEQUEUE_H

// The queue of frames for the controller board (`serialFifo`). It is the deque
// every producer knows, used as ever under serialFifoMutex; in addition, every
// frame added wakes the link thread, which sleeps between passes until a frame
// is queued, its status changes or its next poll is due, instead of waking each
// cycle to find nothing to do.
//
// The wake-up has a small lock of its own, taken only inside the calls below, so
// it adds nothing to the queue lock and works for any producer, whatever lock
// it holds.

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <utility>
#include <vector>

class FrameQueue : public std::deque<std::vector<uint8_t>>
{
    using Frames = std::deque<std::vector<uint8_t>>;

public:
    FrameQueue() = default;
    FrameQueue(const FrameQueue &) = delete;
    FrameQueue &operator=(const FrameQueue &) = delete;

    void push_back(const value_type &frame)
    {
        Frames::push_back(frame);
        wake();
    }
    void push_back(value_type &&frame)
    {
        Frames::push_back(std::move(frame));
        wake();
    }
    void push_front(const value_type &frame)
    {
        Frames::push_front(frame);
        wake();
    }
    void push_front(value_type &&frame)
    {
        Frames::push_front(std::move(frame));
        wake();
    }
    template <class... Args> reference emplace_back(Args &&...args)
    {
        reference r = Frames::emplace_back(std::forward<Args>(args)...);
        wake();
        return r;
    }
    template <class... Args> reference emplace_front(Args &&...args)
    {
        reference r = Frames::emplace_front(std::forward<Args>(args)...);
        wake();
        return r;
    }
    template <class... Args> iterator insert(Args &&...args)
    {
        const iterator it = Frames::insert(std::forward<Args>(args)...);
        wake();
        return it;
    }
    template <class... Args> iterator emplace(Args &&...args)
    {
        const iterator it = Frames::emplace(std::forward<Args>(args)...);
        wake();
        return it;
    }

    // Counts the wake-ups. A waiter reads it before it looks at what it waits
    // for, so that a wake-up in between is never lost.
    unsigned wakeCount() const;
    // Sleeps until a wake-up after `seen` or until the deadline; true when woken.
    bool waitForWake(unsigned seen, std::chrono::steady_clock::time_point deadline) const;
    // Wakes the waiter without a new frame (its thread's status changed).
    void wake();

private:
    mutable std::mutex wakeLock;
    mutable std::condition_variable woken;
    unsigned wakes = 0;
};

#endif // FRAMEQUEUE_H
