#include "resourcepages.h"

#include <QDirIterator>
#include <QResource>
#include <algorithm>
#include <cstdint>
#include <sys/mman.h>
#include <unistd.h>

void releaseResourcePages(const QString &folder)
{
    // The resources of one resource file lie in one array of the program's
    // read-only data: the whole pages inside the span of their bytes are
    // dropped, which loses nothing.
    uintptr_t first = UINTPTR_MAX;
    uintptr_t last = 0;
    QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QResource resource(it.next());
        if (!resource.isValid() || !resource.data() || resource.size() <= 0)
            continue;
        const auto start = reinterpret_cast<uintptr_t>(resource.data());
        first = std::min(first, start);
        last = std::max(last, start + uintptr_t(resource.size()));
    }
    const uintptr_t page = uintptr_t(sysconf(_SC_PAGESIZE));
    const uintptr_t from = first == UINTPTR_MAX ? 0 : (first + page - 1) / page * page;
    const uintptr_t to = last / page * page;
    if (from < to)
        madvise(reinterpret_cast<void *>(from), to - from, MADV_DONTNEED);
}
