#ifndef LINKRIG_H
#define LINKRIG_H

// The controller link for real: controller-sim on its pseudo-terminal under a
// test's root and the link thread talking to it. Queue frames with push(); the
// simulator is scripted through sim().

#include "simprocess.h"

#include <memory>
#include <vector>

class SerialThreadComunication;
class TestRoot;
class WorkSettings;

// Keeps the link's frame trace (debug lines) out of a test's output; warnings
// and errors still show.
void quietLinkTrace();

// What the screens opened in a link test need under the root: the recipe folder,
// the work-settings records, a selected glass and stored user settings.
void seedScreenStores(const TestRoot &root);

class LinkRig
{
public:
    // simArgs go to the simulator; replyWaitDs is the link's reply wait.
    explicit LinkRig(const TestRoot &root, const QStringList &simArgs = QStringList(), int replyWaitDs = 10);
    ~LinkRig();

    // Starts the simulator and the link thread and waits for the first status reply.
    bool start(int timeoutMs = 20000);
    SimProcess &sim() { return simulator; }
    SerialThreadComunication *link() { return thread.get(); }

    // Queues a frame under the queue lock, arming its outcome flag first.
    static void push(const std::vector<unsigned char> &frame, bool arm = true);
    static size_t queued();
    // Queues a job start as the set-up screens do (milling 2 portions x 2 steps,
    // one emulsion step, no repetition, start) and arms ids 1, 2 and 3.
    static void pushJobStart();
    // Queues the frames of `job` and its start as the set-up screens do, arming
    // ids 1, 2 and 3, and waits until the controller has taken or refused them;
    // true when the start was taken.
    static bool startJob(const WorkSettings &job, int timeoutMs = 20000);
    // Tells the simulator the machine is ready for a job (lid closed, glass and
    // gasket in place) and waits until the link has read it.
    bool setMachineReady(int timeoutMs = 20000);
    // Waits until the link has read a status the simulator gave after this
    // call: a status read before a change made to the simulator may still be on
    // its way to the machine state when the change is made.
    bool settle(int timeoutMs = 20000);

private:
    SimProcess simulator;
    std::unique_ptr<SerialThreadComunication> thread;
    int replyWait;
};

#endif
