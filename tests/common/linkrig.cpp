#include "linkrig.h"

#include "serialthreadcomunication.h"
#include "vars.h"

LinkRig::LinkRig(const TestRoot &root, const QStringList &simArgs, int replyWaitDs)
    : simulator(root, simArgs), replyWait(replyWaitDs)
{
}

LinkRig::~LinkRig()
{
    thread.reset();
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
