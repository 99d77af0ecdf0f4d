// CPU time spent by the panel while a job runs on the work-cycle screen, over
// the real link thread and controller-sim on the line at its real speed (9600
// baud): the job's frames, then the screen supervising every 100 ms while the
// link thread polls the board every 400 ms. Given as the share of one core of
// the whole process and of its GUI and link threads, measured over the same
// span of the job.
//
//   build/bench/bench_running [seconds]   (default 20; QT_QPA_PLATFORM as you like)

#include "benchclock.h"
#include "glasselement.h"
#include "jobstart.h"
#include "linkrig.h"
#include "running.h"
#include "serialthreadcomunication.h"
#include "testroot.h"
#include "vars.h"
#include "worksettings.h"

#include <QApplication>
#include <QPointer>
#include <QTimer>
#include <cstdio>
#include <ctime>
#include <pthread.h>

namespace {

struct Sample {
    double wall = 0, process = 0, gui = 0, link = 0;
};

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    quietLinkTrace();
    const int span = argc > 1 ? atoi(argv[1]) : 20;

    TestRoot root;
    root.mkdir("/home/root/glasses");
    if (!actualSelectedGlass)
        actualSelectedGlass = new GlassElement();
    const int stepMs = 400;
    LinkRig rig(root, {"--step-ms", QString::number(stepMs)});
    if (!rig.start()) {
        fprintf(stderr, "simulator or link did not start\n");
        return 1;
    }
    for (const char *bit : {"machineOpen", "glassPresence", "oringPresence", "machineCloseOk", "machineReady"})
        rig.sim().ok(QString("set %1 1").arg(bit));

    // Milling long enough for the measurement, then emulsion strokes.
    actual = dodavadida_soft;
    actual->resetSettings();
    actual->filename = "milling_soft";
    actual->setEmulsionWorkingMode(0);
    actual->setPortion(uint8_t(std::min(20, 2 + span * 1000 / stepMs / 4)));
    actual->setPortionDimension(8);
    actual->setMillingSteps(3, 4);
    actual->setMillingPressionType(15);
    actual->setMillingPressionIntensity(10);
    actual->setEmulsionSteps(0, 3, 4, 15, 10);
    usbMount = false;

    clockid_t linkClock;
    if (pthread_getcpuclockid(rig.link()->_runThread, &linkClock) != 0) {
        fprintf(stderr, "no CPU clock for the link thread\n");
        return 1;
    }
    auto sample = [&] {
        return Sample{clockSeconds(CLOCK_MONOTONIC), clockSeconds(CLOCK_PROCESS_CPUTIME_ID), clockSeconds(CLOCK_THREAD_CPUTIME_ID),
                      clockSeconds(linkClock)};
    };

    // The job starts as the set-up screens start it (their wait overlay closes
    // itself at its next look at the flags).
    if (!queueJob(*actual) || !waitUntil([] { return checkWaitStateVar(); }, 10000) || !jobStartAccepted()) {
        fprintf(stderr, "the job was not acknowledged\n");
        return 1;
    }
    QPointer<running> screen = openWorkCycle(80, *actual);

    Sample first, last;
    bool jobEnded = false;
    QTimer::singleShot(1000, [&] { first = sample(); }); // once the screen has settled
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (first.wall == 0)
            return;
        jobEnded = !working;
        if (jobEnded || clockSeconds(CLOCK_MONOTONIC) - first.wall >= span) {
            last = sample();
            watch.stop();
            app.quit();
        }
    });
    watch.start(50);
    app.exec();

    const double wall = last.wall - first.wall;
    auto share = [wall](double cpu) { return 100.0 * cpu / wall; };
    std::printf("work-cycle screen, job running on the line at 9600 baud, %.1f s on %s%s\n", wall,
                qPrintable(QGuiApplication::platformName()), jobEnded ? " (the job ended first)" : "");
    std::printf("  whole process: %.3f%% of one core (%.2f ms per second)\n", share(last.process - first.process),
                1000.0 * (last.process - first.process) / wall);
    std::printf("  GUI thread:    %.3f%% of one core\n", share(last.gui - first.gui));
    std::printf("  link thread:   %.3f%% of one core\n", share(last.link - first.link));
    delete screen.data();
    return 0;
}
