/*
 * Keeps the process's target root behind a mutex and prefixes absolute machine paths with it; an
 * empty root leaves every path as it is.
 */
#include "targetroot.h"

#include <QByteArray>
#include <QDir>
#include <mutex>

namespace {
// A standard lock, which ThreadSanitizer sees (Qt's locks are hidden from it).
std::mutex rootMutex;
QString rootPath;

QString normalised(const QString &root)
{
    QString r = root.trimmed();
    if (r.isEmpty() || r == QLatin1String("/"))
        return QString();
    r = QDir::cleanPath(r);
    while (r.endsWith(QLatin1Char('/')))
        r.chop(1);
    return r;
}
} // namespace

QString targetRoot()
{
    std::lock_guard<std::mutex> lock(rootMutex);
    return rootPath;
}

void setTargetRoot(const QString &root)
{
    std::lock_guard<std::mutex> lock(rootMutex);
    rootPath = normalised(root);
}

void initTargetRootFromEnvironment()
{
    setTargetRoot(QString::fromLocal8Bit(qgetenv("TARGET_ROOT")));
}

QString targetPath(const QString &path)
{
    const QString root = targetRoot();
    // Relative paths are never prefixed.
    if (root.isEmpty() || !path.startsWith(QLatin1Char('/')))
        return path;
    // A path already under the root is not prefixed twice: with root /tmp/r, "/dev/rtc" becomes
    // "/tmp/r/dev/rtc", and that result maps to itself.
    if (path.startsWith(root + QLatin1Char('/')) || path == root)
        return path; // already placed
    return root + path;
}

std::string targetPath(const std::string &path)
{
    return targetPath(QString::fromStdString(path)).toStdString();
}

std::string targetPath(const char *path)
{
    // A null pointer is taken as an empty path, which is returned unchanged.
    return targetPath(std::string(path ? path : ""));
}
