#ifndef FILECALLS_H
#define FILECALLS_H

// The system calls through which store files are read, kept aside and replaced
// (openStoreFile, keepDamagedStore and writeFileReplacing of utils.h). The
// program runs on the real calls; a test puts its own in place to make a
// chosen call fail as a failing disk would.

#include <sys/types.h>

class FileCalls
{
public:
    virtual ~FileCalls();

    virtual int open(const char *path, int flags, mode_t mode);
    virtual ssize_t write(int fd, const void *data, size_t size);
    virtual int fsync(int fd);
    virtual int close(int fd);
    virtual int rename(const char *from, const char *to);
    virtual int unlink(const char *path);
    // A second name for the file at `from` (a link there is linked itself, not
    // followed); fails across file systems and where hard links are unknown.
    virtual int link(const char *from, const char *to);
    // Makes the entries of a folder (a rename into it) durable: open, fsync, close.
    virtual int syncFolder(const char *path);
};

// The calls in use.
FileCalls &fileCalls();
// Puts `calls` in place (nullptr: the real calls) and returns the one it replaces.
// Meant for tests, while no file is being written.
FileCalls *setFileCalls(FileCalls *calls);

#endif // FILECALLS_H
