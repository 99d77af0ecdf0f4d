#include "fuzzcommon.h"

#include "targetroot.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtGlobal>
#include <cstdio>
#include <cstdlib>

namespace {
void dropMessages(QtMsgType, const QMessageLogContext &, const QString &) {}
} // namespace

void fuzzSetUp()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    qInstallMessageHandler(dropMessages);
    // Files are rewritten on every run: keep them in memory when the system can.
    static QTemporaryDir root(QDir("/dev/shm").exists() ? "/dev/shm/panel-fuzz-XXXXXX" : QDir::tempPath() + "/panel-fuzz-XXXXXX");
    setTargetRoot(root.path());
    QDir().mkpath(root.path() + "/home/root/recipes/milling");
    // The stores run the shell command "sync" after some saves: one that does
    // nothing comes first on PATH, so runs do not flush the machine's disks.
    const QString bin = root.path() + "/bin";
    QDir().mkpath(bin);
    QFile sync(bin + "/sync");
    if (sync.open(QIODevice::WriteOnly)) {
        sync.write("#!/bin/sh\nexit 0\n");
        sync.close();
        sync.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    qputenv("PATH", QFile::encodeName(bin) + ':' + qgetenv("PATH"));
}

void fuzzPutFile(const char *machinePath, const QByteArray &bytes)
{
    const QString path = targetPath(QString::fromLatin1(machinePath));
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    fuzzCheck(f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size(),
              "input not written");
}

void fuzzCheck(bool ok, const char *what)
{
    if (!ok) {
        fprintf(stderr, "fuzz check failed: %s\n", what);
        abort();
    }
}
