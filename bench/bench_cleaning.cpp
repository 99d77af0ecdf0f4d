// CPU time per second spent by the panel while an automatic cleaning programme
// runs on its run screen: over the whole programme, and over its fast phases
// alone (the screen ticks every 30 ms while the down arrow starts and through the
// whole second half). The machine state moves as the link thread would leave it
// after its status polls (every 400 ms): `working` set, absorption, temperature
// and shaft position changing.
//
//   build/bench_cleaning [programme seconds] [service]   (default 60; "service"
//   shows the live panel; QT_QPA_PLATFORM as you like, offscreen by default)

#include "benchclock.h"
#include "customcleaningrunning.h"
#include "targetroot.h"
#include "vars.h"
#include "workingtimer.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>
#include <cstring>
#include <ctime>

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_LOGGING_RULES", "*.debug=false");
    QApplication app(argc, argv);
    const int seconds = argc > 1 ? atoi(argv[1]) : 60;
    serviceEnable = argc > 2 && strcmp(argv[2], "service") == 0;

    QTemporaryDir root;
    setTargetRoot(root.path());
    QDir().mkpath(root.path() + "/home/root");
    machineLife->load();

    // The controller took the programme and works on it.
    setCustomClean = 1;
    working = true;
    auto *screen = new CustomCleaningRunning(nullptr, 0, seconds, 38, "PULIZIA LAME", "(VELOCE)");
    screen->setAttribute(Qt::WA_DeleteOnClose);
    screen->show();
    QTimer *tick = screen->findChild<QTimer *>();

    int poll = 0;
    QTimer link;
    QObject::connect(&link, &QTimer::timeout, [&] {
        ++poll;
        actualAbsorption = uint8_t(20 + poll % 5);
        actualTemperature = uint8_t(60 + poll % 3);
        actualTreePosition = uint32_t(120 + poll % 150);
    });
    link.start(400);

    // Whole run, and the stretches in which the screen ticks every 30 ms.
    const double cpuStart = cpuSeconds();
    const double wallStart = wallSeconds();
    double fastCpu = 0, fastWall = 0;
    double segCpu = 0, segWall = 0;
    bool fast = false;
    int fastTicks = 0, ticks = 0;
    QObject::connect(tick, &QTimer::timeout, [&] {
        // Runs after the screen's tick, which has chosen the next period.
        ++ticks;
        const bool nowFast = tick->isActive() && tick->interval() == 30;
        fastTicks += nowFast;
        if (nowFast && !fast) {
            segCpu = cpuSeconds();
            segWall = wallSeconds();
        } else if (!nowFast && fast) {
            fastCpu += cpuSeconds() - segCpu;
            fastWall += wallSeconds() - segWall;
        }
        fast = nowFast;
    });
    // The controller ends the programme 1 s after its time.
    QTimer::singleShot((seconds + 1) * 1000, [] { working = false; });
    QObject::connect(screen, &QObject::destroyed, &app, [&] {
        if (fast) {
            fastCpu += cpuSeconds() - segCpu;
            fastWall += wallSeconds() - segWall;
        }
        const double cpu = cpuSeconds() - cpuStart;
        const double wall = wallSeconds() - wallStart;
        std::printf("cleaning run screen, %d s programme on %s%s, %d ticks:\n", seconds,
                    qPrintable(QGuiApplication::platformName()), serviceEnable ? " with the live panel" : "", ticks);
        std::printf("  whole:            %.1f s, CPU %.2f ms per second (%.3f%% of one core)\n", wall,
                    1000.0 * cpu / wall, 100.0 * cpu / wall);
        if (fastWall > 0)
            std::printf("  30 ms phases:     %.1f s, %d ticks, CPU %.2f ms per second (%.3f%% of one core)\n", fastWall,
                        fastTicks, 1000.0 * fastCpu / fastWall, 100.0 * fastCpu / fastWall);
        QTimer::singleShot(0, &app, &QCoreApplication::quit);
    });
    const int rc = app.exec();
    link.stop();
    working = false;
    setTargetRoot(QString());
    return rc;
}
