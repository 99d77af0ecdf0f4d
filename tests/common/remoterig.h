#ifndef REMOTERIG_H
#define REMOTERIG_H

// The remote command server as the machine runs it, for tests and benchmarks:
// a fresh target root with the memory card's stand-in mounted (as chosen), the recipe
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

    // The memory card as start-up finds it.
    enum class Card {
        Fresh,          // mounted by this start
        AlreadyMounted, // mounted by an earlier run of the program, never unmounted
        FoldersInPlace, // its folders already at the mount point ("Mountpoint busy")
        Missing,        // no card; the board's own folders under the mount point
    };

    explicit RemoteRig(Card card = Card::Fresh);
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
