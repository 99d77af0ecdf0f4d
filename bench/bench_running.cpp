// CPU time per second spent by the panel while a job runs on the work-cycle
// screen. The machine state moves as the link thread would leave it after its
// status polls (every 400 ms): a milling phase over the product, then emulsion
// strokes; the screen supervises every 100 ms and redraws what changed.
//
//   build/bench_running [seconds]      (default 20; QT_QPA_PLATFORM as you like)

#include "benchclock.h"
#include "glasselement.h"
#include "running.h"
#include "targetroot.h"
#include "vars.h"
#include "worksettings.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>
#include <ctime>

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_LOGGING_RULES", "*.debug=false");
    QApplication app(argc, argv);
    const int seconds = argc > 1 ? atoi(argv[1]) : 20;

    QTemporaryDir root;
    setTargetRoot(root.path());
    QDir().mkpath(root.path() + "/home/root");
    if (!actualSelectedGlass)
        actualSelectedGlass = new GlassElement();

    actual = dodavadida_soft;
    actual->filename = "milling_soft";
    actual->setPortion(8);
    actual->setPortionDimension(8);
    actual->setEmulsionWorkingMode(0);
    actual->setMillingPressionType(15);
    actual->setMillingSteps(3, 4);
    actual->setEmulsionSteps(0, 3, 4, 15, 10);
    machineOpen = true;
    usbMount = false;
    working = false;

    auto *screen = new running(nullptr);
    screen->setGlassDimension(80);
    screen->resize(480, 272);
    screen->show();

    // The link thread's view of the job: one status poll every 400 ms.
    int poll = 0;
    QTimer link;
    QObject::connect(&link, &QTimer::timeout, [&] {
        ++poll;
        working = true;
        if (poll < 3) {
            actualStep = uint8_t(poll);
        } else if (poll < 40) {
            millingOn = true;
            actualStep = uint8_t(poll);
        } else {
            millingOn = false;
            actualStep = (poll % 2) ? 0x70 : 0x7F;
        }
        actualAbsorption = uint8_t(20 + poll % 7);
        actualTemperature = uint8_t(60 + poll % 3);
    });
    link.start(400);

    double cpu0 = 0, wall0 = 0;
    QTimer::singleShot(1000, [&] { // after the screen has settled
        cpu0 = cpuSeconds();
        wall0 = wallSeconds();
    });
    QTimer::singleShot(1000 + seconds * 1000, [&] {
        const double cpu = cpuSeconds() - cpu0;
        const double wall = wallSeconds() - wall0;
        std::printf("work-cycle screen, job running, %.1f s on %s: CPU %.2f ms per second (%.3f%% of one core)\n", wall,
            qPrintable(QGuiApplication::platformName()), 1000.0 * cpu / wall, 100.0 * cpu / wall);
        app.quit();
    });
    const int rc = app.exec();
    link.stop();
    working = false;
    delete screen;
    setTargetRoot(QString());
    return rc;
}
