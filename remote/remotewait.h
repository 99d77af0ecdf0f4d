#ifndef REMOTEWAIT_H
#define REMOTEWAIT_H

#include "manager.h"

// Sleeps up to `ms` milliseconds while the thread keeps the status `status`;
// a status change (Exit above all) ends the sleep at once. False when the
// status changed.
bool sleepInStatus(Manager &thread, Manager::Status status, int ms);

// Waits up to `ms` milliseconds (-1: no limit) until `fd` has `events` or
// `wakeFd` is readable: true when `fd` is ready. Either may be -1 (none).
bool waitFdOrWake(int fd, short events, int wakeFd, int ms);
// The same with the thread's status wake-up: a status change ends the wait.
bool waitFdOrStatus(const Manager &thread, int fd, short events, int ms);

// Longest single wait of the remote threads while nothing happens: each wait
// also ends at once on a status change, so this only keeps the watchdog's
// stamp of the loop fresh.
const int REMOTE_WAIT_SLICE_MS = 60000;

#endif // REMOTEWAIT_H
