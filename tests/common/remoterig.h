#ifndef REMOTERIG_H
#define REMOTERIG_H

// The remote command server as the machine runs it, for tests and benchmarks:
// a fresh target root with the memory card's stand-in mounted, the recipe
// indexes and the glass store built on it, the stores' clock in the test's
// hands, the wireless link up and the server's thread listening on a free
// port of 127.0.0.1.

#include "fakesync.h"
#include "testroot.h"

#include <atomic>
#include <cstdint>
#include <ctime>
#include <memory>

class TCPThreadCommunication;

class RemoteRig
{
public:
    static constexpr time_t T0 = 1700000000;

    RemoteRig();
    ~RemoteRig();

    const TestRoot &root() const { return testRoot; }
    // Starts the server's thread on a free port; true once it accepts connections.
    bool startServer();
    // Ends the thread (Exit) and waits for it.
    void stopServer();
    TCPThreadCommunication *server() const { return thread.get(); }
    uint16_t port() const { return serverPort; }

    // The stores' clock.
    void setClock(time_t t) { now = t; }
    void stepClock(int seconds = 1) { now += seconds; }
    time_t clock() const { return now; }

private:
    TestRoot testRoot;
    FakeSync sync;
    std::atomic<time_t> now{T0};
    std::unique_ptr<TCPThreadCommunication> thread;
    uint16_t serverPort = 0;
};

#endif // REMOTERIG_H
