#ifndef HELDFILES_H
#define HELDFILES_H

// A slow disk for the store writer, for the life of the object: the first
// writer that reaches the file's fsync stays there until release() (or until
// `limitMs` has passed, which a test counts as a failure); every other call
// runs for real.

#include "filecalls.h"

#include <condition_variable>
#include <mutex>

class HeldFiles : public FileCalls
{
public:
    explicit HeldFiles(int limitMs = 60000);
    ~HeldFiles() override;

    // Waits until a writer is held in its fsync.
    bool waitHeld(int timeoutMs);
    // Whether a writer is held now.
    bool holding();
    void release();
    // The writer went on only because the limit passed.
    bool limitReached();

    int fsync(int fd) override;

private:
    int limitMs;
    std::mutex mutex;
    std::condition_variable changed;
    bool held = false;
    bool released = false;
    bool limitHit = false;
    FileCalls *previous;
};

#endif
