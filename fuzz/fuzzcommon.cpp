#include "fuzzcommon.h"

#include "targetroot.h"

#include <QDir>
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
}

void fuzzCheck(bool ok, const char *what)
{
    if (!ok) {
        fprintf(stderr, "fuzz check failed: %s\n", what);
        abort();
    }
}
