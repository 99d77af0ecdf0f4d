/*
 * Takes the place of the store writer's file calls for the object's lifetime and puts the previous
 * table back when it goes. Each override checks whether the chosen fault applies to that call,
 * asks strikes() whether this call must fail, then sets errno and returns -1 (or writes less).
 * Otherwise it forwards to the real FileCalls call. strikes() shares the skip, times and failed
 * counters across all call kinds.
 */
#include "faultyfiles.h"

#include <QFile>
#include <algorithm>
#include <fcntl.h>
#include <cerrno>

// Keeps whatever setFileCalls returns, so the destructor can reinstate it.
FaultyFiles::FaultyFiles(Fault f, int skipCalls, int failing, const QString &onlyPath)
    : fault(f), skip(skipCalls), times(failing), only(onlyPath), previous(setFileCalls(this))
{
}

FaultyFiles::~FaultyFiles()
{
    setFileCalls(previous);
}

// Only the faults on the write path are listed. The read and keep faults are left to the tests
// that name them.
QList<FaultyFiles::Fault> FaultyFiles::all()
{
    return {Open, Write, ShortWrite, Fsync, Rename, FolderSync, FullDisk};
}

const char *FaultyFiles::name(Fault f)
{
    switch (f) {
    case Open:
        return "open";
    case Write:
        return "first write";
    case ShortWrite:
        return "short write";
    case Fsync:
        return "fsync";
    case Rename:
        return "rename";
    case FolderSync:
        return "folder fsync";
    case FullDisk:
        return "full disk";
    case ReadOpen:
        return "read open";
    case Link:
        return "hard link";
    case NoKeep:
        return "hard link and copy";
    case NoLinkReadOpen:
        return "hard link and read open";
    case NoSetAside:
        return "hard link, copy and rename";
    }
    return "?";
}

// True when this call of the fault's kind must fail.
bool FaultyFiles::strikes()
{
    // Example: with skip 1 and times 2, the first call passes, the second and third fail, and
    // every later call passes again. times -1 never stops failing.
    if (skip > 0) {
        --skip;
        return false;
    }
    if (times >= 0 && failed >= times)
        return false;
    ++failed;
    return true;
}

int FaultyFiles::open(const char *path, int flags, mode_t mode)
{
    // O_ACCMODE isolates the access mode, so write-only and read-write opens both count as
    // writing.
    const bool forWriting = (flags & O_ACCMODE) != O_RDONLY;
    const bool chosen = only.isEmpty() || QFile::decodeName(path).endsWith(only);
    // Any writing open of a ".damaged-" path fails here without strikes(), so it uses up no skip
    // and adds no failure.
    if ((fault == NoKeep || fault == NoSetAside) && forWriting && QFile::decodeName(path).contains(".damaged-")) {
        errno = ENOSPC;
        return -1;
    }
    if (fault == Open && forWriting && chosen && strikes()) {
        errno = EACCES;
        return -1;
    }
    if ((fault == ReadOpen || fault == NoLinkReadOpen) && !forWriting && chosen && strikes()) {
        errno = EIO;
        return -1;
    }
    return FileCalls::open(path, flags, mode);
}

int FaultyFiles::link(const char *from, const char *to)
{
    if ((fault == Link || fault == NoKeep || fault == NoSetAside) && strikes()) {
        errno = EXDEV;
        return -1;
    }
    // This link always fails and is never counted.
    if (fault == NoLinkReadOpen) {
        errno = EPERM;
        return -1;
    }
    return FileCalls::link(from, to);
}

ssize_t FaultyFiles::write(int fd, const void *data, size_t size)
{
    switch (fault) {
    case Write:
        if (strikes()) {
            errno = EIO;
            return -1;
        }
        break;
    case ShortWrite:
        // After the first short write, every write returns 0 and each one counts as a failure.
        if (shortened) {
            ++failed;
            return 0;
        }
        // A one-byte write cannot be halved, so it passes without using a skip or a strike.
        // Example: 10 bytes striking writes 5.
        if (size > 1 && strikes()) {
            shortened = true;
            return FileCalls::write(fd, data, size / 2);
        }
        break;
    case FullDisk:
        // Room is fixed at the first striking write: 10 bytes gives room 5. Writes before that go
        // through in full.
        if (room < 0) {
            if (!strikes())
                break;
            room = long(size / 2);
        }
        if (room == 0) {
            ++failed;
            errno = ENOSPC;
            return -1;
        } else {
            // Each later write is cut to the room that is left, and ENOSPC follows once the room
            // reaches zero.
            const ssize_t n = FileCalls::write(fd, data, std::min(size, size_t(room)));
            if (n > 0)
                room -= n;
            return n;
        }
    default:
        break;
    }
    return FileCalls::write(fd, data, size);
}

int FaultyFiles::fsync(int fd)
{
    if (fault == Fsync && strikes()) {
        errno = EIO;
        return -1;
    }
    return FileCalls::fsync(fd);
}

int FaultyFiles::rename(const char *from, const char *to)
{
    if (fault == Rename && strikes()) {
        errno = EIO;
        return -1;
    }
    // Only a rename to a kept ".damaged-" name fails, and it is not counted.
    if (fault == NoSetAside && QFile::decodeName(to).contains(".damaged-")) {
        errno = EIO;
        return -1;
    }
    return FileCalls::rename(from, to);
}

int FaultyFiles::syncFolder(const char *path)
{
    if (fault == FolderSync && strikes()) {
        errno = EIO;
        return -1;
    }
    return FileCalls::syncFolder(path);
}
