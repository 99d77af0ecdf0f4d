#ifndef COMMANDQUEUE_H
#define COMMANDQUEUE_H

// The screens' side of the command queue (serialFifo, under serialFifoMutex):
// queueing one frame, and taking a screen's own frames out again.

#include <cstdint>
#include <initializer_list>
#include <vector>

// Queues the frame of command `id` with its payload in one hold of the queue
// lock; with `arm` its outcome flag is armed in the same hold, so the link
// thread cannot answer it before.
void queueCommand(uint8_t id, const std::vector<uint8_t> &payload = {}, bool arm = false);

// Takes every frame of the commands `ids` out of the queue, front first, and
// marks each one's outcome flag failed, so that nothing waits for it; frames of
// other commands stay queued in their order. The caller holds serialFifoMutex.
void removeQueuedFrames(std::initializer_list<uint8_t> ids);

#endif // COMMANDQUEUE_H
