#ifndef FAULTYFILES_H
#define FAULTYFILES_H

// Makes the store writer's system calls fail as a failing disk would, for the
// life of the object: every call of the chosen kind fails (after `skip` of them
// have gone through; with `times` 0 or more, only that many fail and the later
// ones go through again), the others run for real. Open strikes the opens for
// writing (the temporary file), ReadOpen the opens for reading, both only of the
// files whose path ends with `onlyPath` when it is given.

#include "filecalls.h"

#include <QList>
#include <QString>
#include <atomic>

class FaultyFiles : public FileCalls
{
public:
    enum Fault {
        Open,       // the temporary file cannot be made (EACCES)
        Write,      // the first write fails (EIO)
        ShortWrite, // the first write takes half, later ones take nothing
        Fsync,      // the file's fsync fails (EIO)
        Rename,     // the rename over the old file fails (EIO)
        FolderSync, // the folder's fsync after the rename fails (EIO)
        FullDisk,   // room for half of the data, then ENOSPC
        // Not among all(): the calls that read and keep a store.
        ReadOpen, // an open for reading fails (EIO)
        Link,     // no hard link can be made (EXDEV): a kept copy is a copy
        NoKeep,   // no hard link (EXDEV), and no copy can be made either (ENOSPC)
        // The card's file system with a read error: no hard link (EPERM,
        // never counted) and an open for reading fails (EIO), the copy's too.
        NoLinkReadOpen,
        // Nothing can keep a store: no hard link (EXDEV), no copy (ENOSPC)
        // and no rename to a kept name (EIO).
        NoSetAside,
    };

    explicit FaultyFiles(Fault fault, int skip = 0, int times = -1, const QString &onlyPath = QString());
    ~FaultyFiles() override;

    static QList<Fault> all();
    static const char *name(Fault fault);

    // Calls that failed (or came up short) so far.
    int failures() const { return failed; }

    int open(const char *path, int flags, mode_t mode) override;
    ssize_t write(int fd, const void *data, size_t size) override;
    int fsync(int fd) override;
    int rename(const char *from, const char *to) override;
    int syncFolder(const char *path) override;
    int link(const char *from, const char *to) override;

private:
    bool strikes();

    Fault fault;
    int skip;
    int times;
    QString only;
    std::atomic<int> failed{0};
    long room = -1;
    bool shortened = false;
    FileCalls *previous;
};

#endif
