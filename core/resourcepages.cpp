#include "resourcepages.h"

#include <QResource>
#include <cstdint>
#include <sys/mman.h>
#include <unistd.h>

void releaseResourcePages(const QString &path)
{
    const QResource resource(path);
    if (!resource.isValid() || resource.compressionAlgorithm() != QResource::NoCompression || !resource.data())
        return;
    // Only the whole pages inside the resource's bytes: they lie in the
    // program's read-only data, so dropping them loses nothing.
    const uintptr_t page = uintptr_t(sysconf(_SC_PAGESIZE));
    const auto start = reinterpret_cast<uintptr_t>(resource.data());
    const uintptr_t from = (start + page - 1) / page * page;
    const uintptr_t to = (start + uintptr_t(resource.size())) / page * page;
    if (from < to)
        madvise(reinterpret_cast<void *>(from), to - from, MADV_DONTNEED);
}
