#ifndef REMOTEWAIT_H
#define REMOTEWAIT_H

#include "manager.h"

// Sleeps up to `ms` milliseconds while the thread keeps the status `status`, in
// short steps, so that a change (Exit above all) is seen at once. False when
// the status changed.
bool sleepInStatus(const Manager &thread, Manager::Status status, int ms);

// Longest single wait of the remote threads.
const int REMOTE_WAIT_SLICE_MS = 200;

#endif // REMOTEWAIT_H
