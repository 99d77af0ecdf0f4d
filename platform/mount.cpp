#include "mount.h"

#include "targetroot.h"

#include <QDir>
#include <QFileInfo>
#include <cerrno>
#include <cstdio>
#include <sys/mount.h>
#include <unistd.h>

int mountMedium(const char *device, const char *mountPoint, const char *fsType, unsigned long flags)
{
    if (targetRoot().isEmpty())
        return mount(device, mountPoint, fsType, flags, nullptr);

    const QString dev = targetPath(QString::fromLocal8Bit(device));
    const QString point = targetPath(QString::fromLocal8Bit(mountPoint));
    const QFileInfo devInfo(dev);
    if (!devInfo.exists()) {
        errno = ENOENT;
        return -1;
    }
    if (!devInfo.isDir()) {
        errno = EINVAL; // not a medium we can read
        return -1;
    }
    const QString devCanonical = devInfo.canonicalFilePath();

    const QFileInfo pointInfo(point);
    if (pointInfo.isSymLink()) {
        const QFileInfo shown(pointInfo.symLinkTarget());
        if (shown.exists()) {
            if (shown.canonicalFilePath() == devCanonical)
                return 0; // already shows this medium
            errno = EBUSY;
            return -1;
        }
        // Left from an earlier run whose medium is gone: take the place again.
        if (unlink(QFile::encodeName(point).constData()) != 0)
            return -1;
    }
    if (pointInfo.exists()) {
        if (!pointInfo.isDir()) {
            errno = ENOTDIR;
            return -1;
        }
        if (!QDir(point).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System)
                 .isEmpty()) {
            errno = EBUSY;
            return -1;
        }
        if (rmdir(QFile::encodeName(point).constData()) != 0)
            return -1;
    }
    // A relative link keeps working when the whole root folder is moved.
    const QString link =
        QDir(QDir(QFileInfo(point).absolutePath()).canonicalPath()).relativeFilePath(devCanonical);
    if (symlink(QFile::encodeName(link).constData(), QFile::encodeName(point).constData()) != 0)
        return -1;
    return 0;
}
