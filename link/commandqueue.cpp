/*
 * Builds controller frames into the shared serialFifo and takes them out again. queueCommand takes
 * serialFifoMutex itself, while removeQueuedFrames expects its caller to hold it.
 */
#include "commandqueue.h"

#include "protocolconversion.h"
#include "vars.h"

#include <algorithm>

void queueCommand(uint8_t id, const std::vector<uint8_t> &payload, bool arm)
{
    pthread_mutex_lock(&serialFifoMutex);
    serialFifo.push_back(payload.empty() ? ProtocolConversion::BuildCommand(id)
                                         : ProtocolConversion::BuildCommand(id, payload));
    if (arm)
        waitStateVar(id);
    pthread_mutex_unlock(&serialFifoMutex);
}

void removeQueuedFrames(std::initializer_list<uint8_t> ids)
{
    for (auto it = serialFifo.begin(); it != serialFifo.end();) {
        // Byte 1 is the command id, right after the start marker; frames of fewer than two bytes
        // are never removed.
        if (it->size() > 1 && std::find(ids.begin(), ids.end(), (*it)[1]) != ids.end()) {
            setStateVar((*it)[1], false);
            it = serialFifo.erase(it);
        } else {
            ++it;
        }
    }
}
