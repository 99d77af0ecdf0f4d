#ifndef RESOURCEPAGES_H
#define RESOURCEPAGES_H

// The resources compiled in are read from the program's mapped file. Pages
// that one use read (a font's tables while it is registered, a picture while
// it is decoded) need not stay resident afterwards: releaseResourcePages()
// hands back those of every resource under a folder of one resource file
// (":/font", ":/icon"), and whatever later reads them brings in again only the
// pages it touches, from the file's cache.

#include <QString>

void releaseResourcePages(const QString &folder);

#endif // RESOURCEPAGES_H
