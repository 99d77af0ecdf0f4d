#ifndef MANAGER_H
#define MANAGER_H

#include <atomic>
#include <pthread.h>
#include <string>
#include <sys/types.h>

// Base of the worker threads. The owner's first start(), made once the derived
// object is whole, creates the POSIX thread; the thread function is the derived
// class's static run(void*), which receives the object, reads the status at
// every pass and sleeps _usec_sleep between passes. The owner moves the thread
// on with start(), stop() and kill().
class Manager
{
public:
    enum Status { FirstWait = 0, Init = 1, Idle = 2, Working = 3, Exit = 4 };

    Manager(void *(*start_routine)(void *), int usec_sleep);
    virtual ~Manager();

    Manager(const Manager &) = delete;
    Manager &operator=(const Manager &) = delete;

    void start();
    void stop();
    void kill();
    void cancel();
    bool checkThreadAlive();
    bool checkWachdog() const;
    // The same check against a given time (seconds since the epoch).
    bool checkWachdog(u_int32_t now) const;
    bool resumeThread(void *(*start_routine)(void *));
    Status getStatus() const { return _status; }

    // Loops call this once per pass so the watchdog sees them alive.
    void stampCycle();

    int _usec_sleep;
    std::string _error;
    bool _connectionStart = false;
    std::atomic<u_int32_t> _last_cicle_execution{0};
    pthread_t _runThread{};
    std::atomic<Status> _status{FirstWait};

protected:
    // Called after start(), stop(), kill() or resumeThread() changed the status,
    // so that a loop sleeping until it has work looks at the status again.
    virtual void statusChanged() {}

private:
    void *(*startRoutine)(void *);
    bool threadCreated = false;
};

#endif // MANAGER_H
