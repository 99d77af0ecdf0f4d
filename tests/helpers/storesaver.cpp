// Saves one store over and over with ever-changing content until it is killed,
// for the power-cut test (tests/stores/tst_powercut.cpp):
//     store-saver ROOT glass-index|recipe|life-counters [once]
// It reads the version the store holds, then saves version + 1, + 2, ... and
// writes "begin K" before and "done K" after each save on its standard output,
// unbuffered. With "once" it saves one version and exits. The versions are
// laid out by storeversions.h, which the test reads them back with.

#include "storeversions.h"
#include "targetroot.h"

#include <QCoreApplication>
#include <QtGlobal>
#include <cstdio>
#include <string>
#include <unistd.h>

namespace
{
void say(const char *what, int version)
{
    const std::string line = std::string(what) + " " + std::to_string(version) + "\n";
    if (::write(STDOUT_FILENO, line.data(), line.size()) < 0)
        _exit(3);
}

void quiet(QtMsgType, const QMessageLogContext &, const QString &) {}
} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    if (argc < 3) {
        fprintf(stderr, "usage: %s ROOT glass-index|recipe|life-counters [once]\n", argv[0]);
        return 2;
    }
    qInstallMessageHandler(quiet);
    setTargetRoot(QString::fromLocal8Bit(argv[1]));
    StoreVersions store(QString::fromLatin1(argv[2]));
    if (!store.valid()) {
        fprintf(stderr, "unknown store %s\n", argv[2]);
        return 2;
    }
    const bool once = argc > 3 && std::string(argv[3]) == "once";
    int version = store.loaded().value(0, 0);
    say("ready", version);
    do {
        ++version;
        say("begin", version);
        if (!store.save(version))
            return 1;
        say("done", version);
    } while (!once);
    return 0;
}
