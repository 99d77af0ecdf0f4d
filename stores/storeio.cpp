#include "storeio.h"

#include "targetroot.h"
#include "utils.h"

#include <QDataStream>
#include <QDebug>
#include <QFile>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstring>
#include <mutex>
#include <spawn.h>
#include <sys/wait.h>
#include <system_error>
#include <thread>
#include <unistd.h>

extern char **environ;

namespace
{
std::mutex clockMutex;
std::function<time_t()> clockFunction;
} // namespace

bool readWholeFile(const QString &machinePath, QByteArray *data)
{
    setAsideNonRegularStore(machinePath);
    if (readStoreFile(machinePath, data))
        return true;
    // There, but it cannot be read or is larger than any it holds: a copy is
    // kept before anything writes over it.
    const int e = errno;
    if (isRegularStoreFile(machinePath)) {
        qDebug().noquote() << "Store" << machinePath << "non leggibile:" << strerror(e);
        keepDamagedStore(machinePath);
    }
    return false;
}

void putFileBack(const QString &machinePath, bool existed, const QByteArray &old)
{
    if (existed)
        writeFileReplacing(machinePath, old);
    else
        QFile::remove(targetPath(machinePath));
}

namespace
{
using Clock = std::chrono::steady_clock;

// The runner of "sync": made once and never destroyed, as its thread lives as
// long as the process.
struct SyncRunner {
    std::mutex mutex;
    std::condition_variable changed;
    bool threadStarted = false;
    bool asked = false;   // a run is wanted that has not begun yet
    bool running = false; // a run is under way, begun at runStart
    Clock::time_point runStart;
    uint64_t begun = 0;
    uint64_t ended = 0;
};

SyncRunner &syncRunner()
{
    static SyncRunner *const runner = new SyncRunner;
    return *runner;
}

// One "sync", found on PATH. The child is started with posix_spawn rather
// than a fork of this many-threaded process, and goes straight to its exec.
// One that outlives the limit is killed and waited for until it is over (a
// sync held in the kernel by a device goes only when the device lets it go).
void runSyncOnce()
{
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t noneBlocked;
    sigemptyset(&noneBlocked);
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    posix_spawnattr_setsigmask(&attributes, &noneBlocked);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    char name[] = "sync";
    char *arguments[] = {name, nullptr};
    pid_t pid = 0;
    const int e = posix_spawnp(&pid, name, nullptr, &attributes, arguments, environ);
    posix_spawnattr_destroy(&attributes);
    if (e != 0) {
        qDebug().noquote() << "sync non avviato:" << strerror(e);
        return;
    }
    const Clock::time_point limit = Clock::now() + std::chrono::milliseconds(syncLimitMs);
    std::chrono::milliseconds pause(1);
    for (;;) {
        int status = 0;
        const pid_t r = waitpid(pid, &status, WNOHANG);
        if (r == pid || (r < 0 && errno != EINTR))
            return;
        if (Clock::now() >= limit)
            break;
        std::this_thread::sleep_for(pause);
        pause = std::min(pause * 2, std::chrono::milliseconds(20));
    }
    qDebug().noquote() << "sync oltre il tempo limite (" << syncLimitMs << "ms), terminato";
    ::kill(pid, SIGKILL);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
}

void syncLoop()
{
    SyncRunner &runner = syncRunner();
    std::unique_lock<std::mutex> lock(runner.mutex);
    for (;;) {
        runner.changed.wait(lock, [&runner] { return runner.asked; });
        runner.asked = false;
        runner.running = true;
        runner.runStart = Clock::now();
        ++runner.begun;
        lock.unlock();
        runSyncOnce();
        lock.lock();
        runner.running = false;
        ++runner.ended;
        runner.changed.notify_all();
    }
}

// With the runner's lock held.
void askForSync(SyncRunner &runner)
{
    if (!runner.threadStarted) {
        try {
            std::thread(syncLoop).detach();
            runner.threadStarted = true;
        } catch (const std::system_error &e) {
            qDebug() << "sync: thread non creato:" << e.what();
        }
    }
    runner.asked = true;
    runner.changed.notify_all();
}
} // namespace

void requestSyncCommand()
{
    SyncRunner &runner = syncRunner();
    std::lock_guard<std::mutex> lock(runner.mutex);
    askForSync(runner);
}

bool runSyncCommand()
{
    SyncRunner &runner = syncRunner();
    const std::chrono::milliseconds limit(syncLimitMs);
    std::unique_lock<std::mutex> lock(runner.mutex);
    const Clock::time_point asked = Clock::now();
    // The run that serves this ask is the next one to begin.
    const uint64_t mine = runner.begun + 1;
    const bool held = runner.running && asked - runner.runStart >= limit;
    askForSync(runner);
    if (held)
        return false;
    while (runner.ended < mine) {
        // No longer than the limit, nor past the limit of a run under way.
        Clock::time_point until = asked + limit;
        if (runner.running && runner.runStart + limit < until)
            until = runner.runStart + limit;
        if (Clock::now() >= until)
            return false;
        runner.changed.wait_until(lock, until);
    }
    return true;
}

bool waitForSyncRuns(int timeoutMs)
{
    SyncRunner &runner = syncRunner();
    std::unique_lock<std::mutex> lock(runner.mutex);
    const uint64_t last = runner.asked ? runner.begun + 1 : runner.begun;
    return runner.changed.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                                   [&runner, last] { return runner.ended >= last; });
}

void prepareStoreStream(QDataStream &stream)
{
    stream.setVersion(QDataStream::Qt_5_6);
    stream.setByteOrder(QDataStream::BigEndian);
}

time_t storeNow()
{
    std::lock_guard<std::mutex> lock(clockMutex);
    return clockFunction ? clockFunction() : ::time(nullptr);
}

void setStoreClock(std::function<time_t()> clock)
{
    std::lock_guard<std::mutex> lock(clockMutex);
    clockFunction = std::move(clock);
}

void resetStoreClock()
{
    setStoreClock(nullptr);
}

QString localTimeText(time_t t, const char *format)
{
    struct tm parts;
    localtime_r(&t, &parts);
    char text[64];
    const size_t n = strftime(text, sizeof text, format, &parts);
    return QString::fromLatin1(text, int(n));
}
