#ifndef RESOURCEPAGES_H
#define RESOURCEPAGES_H

// A resource compiled in uncompressed is read from the program's mapped file.
// Pages that one use read (a font's tables while it is registered) need not
// stay resident afterwards: releaseResourcePages() hands them back, and
// whatever later reads the resource brings in again only the pages it
// touches, from the file's cache.

#include <QString>

void releaseResourcePages(const QString &path);

#endif // RESOURCEPAGES_H
