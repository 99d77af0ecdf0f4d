#include "mount.h"

#include "targetroot.h"

#include <QDir>
#include <QFile>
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
            // Shows a medium already, this one or another: as the board's
            // mount(2) for a point that is mounted, the place is taken.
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

namespace
{
// A path field of the mount table with its octal escapes ("\040" for a blank,
// "\011", "\012", "\134") turned back into their bytes.
QByteArray unescapedField(const QByteArray &field)
{
    QByteArray out;
    out.reserve(field.size());
    for (int i = 0; i < field.size(); ++i) {
        const char c = field.at(i);
        if (c == '\\' && i + 3 < field.size()) {
            const QByteArray digits = field.mid(i + 1, 3);
            bool ok = true;
            for (char d : digits)
                ok = ok && d >= '0' && d <= '7';
            if (ok) {
                out.append(char(digits.toInt(nullptr, 8)));
                i += 3;
                continue;
            }
        }
        out.append(c);
    }
    return out;
}

QByteArray withoutTrailingSlash(QByteArray path)
{
    while (path.size() > 1 && path.endsWith('/'))
        path.chop(1);
    return path;
}
} // namespace

bool mountTableLists(const QByteArray &table, const QByteArray &mountPoint)
{
    const QByteArray wanted = withoutTrailingSlash(mountPoint);
    for (const QByteArray &line : table.split('\n')) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() < 2)
            continue;
        if (withoutTrailingSlash(unescapedField(fields.at(1))) == wanted)
            return true;
    }
    return false;
}

bool mediumMountedAt(const char *mountPoint)
{
    if (targetRoot().isEmpty()) {
        // The kernel's table: read whole, it is generated as it is read.
        QFile table(QStringLiteral("/proc/mounts"));
        if (!table.open(QIODevice::ReadOnly))
            return false;
        return mountTableLists(table.readAll(), QByteArray(mountPoint));
    }
    const QString point = targetPath(QString::fromLocal8Bit(mountPoint));
    const QFileInfo pointInfo(point);
    if (pointInfo.isSymLink()) {
        const QFileInfo shown(pointInfo.symLinkTarget());
        return shown.exists() && shown.isDir();
    }
    return pointInfo.isDir() &&
           !QDir(point).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System).isEmpty();
}
