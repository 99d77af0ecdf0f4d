/*
 * Runs the real serial link thread against a SimProcess and feeds it frames through the global
 * serialFifo, always under serialFifoMutex. start clears the queue and link globals, applies the
 * reply wait, starts the thread and waits for the first handshake. push, pushJobStart and startJob
 * arm outcome flags with waitStateVar in the same locked section as the frames they queue. The
 * destructor stops the thread before restoring globals.
 */
#include "linkrig.h"

#include "defaultsettings.h"
#include "glasselement.h"
#include "protocolconversion.h"
#include "quietdebug.h"
#include "serialthreadcomunication.h"
#include "testroot.h"
#include "usersettings.h"
#include "vars.h"
#include "worksettings.h"

void quietLinkTrace()
{
    dropDebugLines();
}

void seedScreenStores(const TestRoot &root)
{
    root.mkdir("/home/root/recipes");
    initWorkSettingsRecords();
    if (!actualSelectedGlass)
        actualSelectedGlass = new GlassElement();
    settings->save();
}

LinkRig::LinkRig(const TestRoot &root, const QStringList &simArgs, int replyWaitDs)
    : simulator(root, simArgs), replyWait(replyWaitDs)
{
}

LinkRig::~LinkRig()
{
    // The thread is gone before the shared queue and reply wait are touched.
    thread.reset();
    // Puts back the constructor's default reply wait for the next rig or test.
    SerialThreadComunication::setReplyWait(10);
    pthread_mutex_lock(&serialFifoMutex);
    serialFifo.clear();
    pthread_mutex_unlock(&serialFifoMutex);
}

bool LinkRig::start(int timeoutMs)
{
    if (!simulator.start(timeoutMs))
        return false;
    pthread_mutex_lock(&serialFifoMutex);
    serialFifo.clear();
    pthread_mutex_unlock(&serialFifoMutex);
    // Handshake, error count and state flags are cleared so an earlier rig's values cannot satisfy
    // the wait below.
    firstResponseHandshakeRecieved = false;
    serialComunicationError = 0;
    resetStateVar();
    SerialThreadComunication::setReplyWait(replyWait);
    thread.reset(new SerialThreadComunication(10000));
    thread->start();
    return waitUntil([]() { return bool(firstResponseHandshakeRecieved); }, timeoutMs);
}

void LinkRig::push(const std::vector<unsigned char> &frame, bool arm)
{
    pthread_mutex_lock(&serialFifoMutex);
    // Byte 1 is taken as the id to arm. Frames of fewer than two bytes are queued unarmed.
    if (arm && frame.size() > 1)
        waitStateVar(frame[1]);
    serialFifo.push_back(frame);
    pthread_mutex_unlock(&serialFifoMutex);
}

size_t LinkRig::queued()
{
    pthread_mutex_lock(&serialFifoMutex);
    const size_t n = serialFifo.size();
    pthread_mutex_unlock(&serialFifoMutex);
    return n;
}

void LinkRig::pushJobStart()
{
    std::vector<unsigned char> emulsion(41, 0);
    // Bytes 1, 6, 11, 16, 21, 26 and 31 are set: the first to 2, the rest and byte 36 to 127. All
    // other bytes stay 0.
    for (int k = 0; k < 7; ++k)
        emulsion[size_t(1 + 5 * k)] = k == 0 ? 2 : 127;
    emulsion[36] = 127;
    pthread_mutex_lock(&serialFifoMutex);
    serialFifo.push_back(ProtocolConversion::BuildCommand(CMD_SET_MILLING, {2, 5, 5, 5, 5}));
    serialFifo.push_back(ProtocolConversion::BuildCommand(CMD_SET_EMULSION, emulsion));
    serialFifo.push_back(ProtocolConversion::BuildCommand(CMD_SET_EMULSION_REPETITION, {0}));
    serialFifo.push_back(ProtocolConversion::BuildCommand(CMD_START_WORK));
    // The three ids are armed while the lock still holds the four frames.
    waitStateVar(1);
    waitStateVar(2);
    waitStateVar(3);
    pthread_mutex_unlock(&serialFifoMutex);
}

bool LinkRig::startJob(const WorkSettings &job, int timeoutMs)
{
    auto frames = ProtocolConversion::BuildSequenceMsg(job);
    pthread_mutex_lock(&serialFifoMutex);
    // Frames are popped front to back, so they are queued in BuildSequenceMsg's order.
    for (; !frames.empty(); frames.pop())
        serialFifo.push_back(frames.front());
    waitStateVar(1);
    waitStateVar(2);
    waitStateVar(3);
    pthread_mutex_unlock(&serialFifoMutex);
    // True only when the armed outcomes all arrived in time and the start flag reads 1. A refused
    // start gives false.
    return waitUntil([]() { return checkWaitStateVar(); }, timeoutMs) && startRunningFlag == 1;
}

bool LinkRig::setMachineReady(int timeoutMs)
{
    // The first bit the simulator refuses stops the loop, and later bits stay unset.
    for (const char *bit : {"machineOpen", "glassPresence", "oringPresence", "machineCloseOk", "machineReady"})
        if (!simulator.ok(QString("set %1 1").arg(bit)))
            return false;
    // Only machineOpen and glassPresence are checked, as the link has read them.
    return waitUntil([]() { return machineOpen && glassPresence; }, timeoutMs);
}

bool LinkRig::settle(int timeoutMs)
{
    // The link polls again only once it has handled the last reply: the second
    // poll from now is sent after the reply to the first, given after this call.
    const int polls = simulator.received(CMD_GET_STATUS).size();
    // For example, with 7 polls received now, it waits for the 9th.
    return simulator.waitForReceivedId(CMD_GET_STATUS, polls + 2, timeoutMs);
}
