#include "manager.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <sys/eventfd.h>
#include <unistd.h>

// The thread is not created here: a derived object is not whole yet while the
// base constructor runs, and its loop reads the derived fields. The owner's
// first start() creates it.
Manager::Manager(void *(*start_routine)(void *), int usec_sleep)
    : _usec_sleep(usec_sleep), startRoutine(start_routine)
{
    _status = FirstWait;
    _error.clear();
    wakeFd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
}

// The loops leave on Exit within one cycle; a loop blocked in a system call is
// cancelled so that the object never outlives its thread.
Manager::~Manager()
{
    if (threadCreated && !pthread_equal(_runThread, pthread_self())) {
        kill();
        timespec deadline;
        clock_gettime(CLOCK_REALTIME, &deadline);
        deadline.tv_sec += 2 + _usec_sleep / 1000000;
        if (pthread_timedjoin_np(_runThread, nullptr, &deadline) != 0) {
            pthread_cancel(_runThread);
            pthread_join(_runThread, nullptr);
        }
    }
    if (wakeFd >= 0)
        close(wakeFd);
}

void Manager::start()
{
    if (!threadCreated) {
        const int rc = pthread_create(&_runThread, nullptr, startRoutine, this);
        if (rc != 0) {
            printf("Error:unable to create thread,%d\n", rc);
            fflush(stdout);
            exit(-1);
        }
        threadCreated = true;
    }
    Status s = _status;
    if (s == FirstWait || s == Idle)
        _status.compare_exchange_strong(s, Init);
    notifyStatus();
}

void Manager::stop()
{
    Status s = Working;
    _status.compare_exchange_strong(s, Idle);
    notifyStatus();
}

void Manager::kill()
{
    _status = Exit;
    notifyStatus();
}

void Manager::cancel()
{
    if (threadCreated)
        pthread_cancel(_runThread);
}

bool Manager::checkThreadAlive()
{
    return threadCreated && pthread_kill(_runThread, 0) == 0;
}

bool Manager::checkWachdog() const
{
    return checkWachdog(static_cast<u_int32_t>(time(nullptr)));
}

bool Manager::checkWachdog(u_int32_t now) const
{
    return static_cast<u_int32_t>(_last_cicle_execution + 900u) >= now;
}

bool Manager::resumeThread(void *(*start_routine)(void *))
{
    if (threadCreated && !pthread_equal(_runThread, pthread_self())) {
        // Reap a previous thread that has already ended; a live one keeps running.
        pthread_tryjoin_np(_runThread, nullptr);
    }
    _status = FirstWait;
    pthread_t thread;
    const int rc = pthread_create(&thread, nullptr, start_routine, this);
    if (rc != 0) {
        printf("Error:unable to create thread,%d\n", rc);
        fflush(stdout);
        return false;
    }
    _runThread = thread;
    threadCreated = true;
    notifyStatus();
    return true;
}

void Manager::notifyStatus()
{
    const uint64_t one = 1;
    if (wakeFd >= 0 && write(wakeFd, &one, sizeof one) < 0)
        perror("Manager: status wake-up");
    statusChanged();
}

void Manager::drainStatusWake()
{
    uint64_t count;
    while (wakeFd >= 0 && read(wakeFd, &count, sizeof count) < 0 && errno == EINTR) {
    }
}

void Manager::stampCycle()
{
    _last_cicle_execution = static_cast<u_int32_t>(time(nullptr));
}
