/*
 * Store file calls go through a replaceable object: realCalls forwards each to the plain POSIX
 * call, and the atomic pointer current, starting at realCalls, chooses which object fileCalls()
 * returns.
 */
#include "filecalls.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace
{
FileCalls realCalls;
std::atomic<FileCalls *> current{&realCalls};
} // namespace

FileCalls::~FileCalls() = default;

int FileCalls::open(const char *path, int flags, mode_t mode)
{
    return ::open(path, flags, mode);
}

ssize_t FileCalls::write(int fd, const void *data, size_t size)
{
    return ::write(fd, data, size);
}

int FileCalls::fsync(int fd)
{
    return ::fsync(fd);
}

int FileCalls::close(int fd)
{
    return ::close(fd);
}

int FileCalls::rename(const char *from, const char *to)
{
    return ::rename(from, to);
}

int FileCalls::unlink(const char *path)
{
    return ::unlink(path);
}

int FileCalls::link(const char *from, const char *to)
{
    return ::linkat(AT_FDCWD, from, AT_FDCWD, to, 0);
}

int FileCalls::syncFolder(const char *path)
{
    // O_DIRECTORY makes the open fail when the path is not a folder.
    const int fd = ::open(path, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return -1;
    const int rc = ::fsync(fd);
    // errno is kept across close, so a failing fsync reports its own error rather than one from
    // close.
    const int saved = errno;
    ::close(fd);
    errno = saved;
    return rc;
}

FileCalls &fileCalls()
{
    return *current.load();
}

FileCalls *setFileCalls(FileCalls *calls)
{
    // A null argument brings back the real calls, and the real calls are returned as nullptr, so
    // passing the result back to this call restores them.
    FileCalls *previous = current.exchange(calls ? calls : &realCalls);
    return previous == &realCalls ? nullptr : previous;
}
