// Screenshots of the work-cycle screen in the middle of a job and of the good and
// the stopped summary, taken from a 480 x 272 X display (Xvfb) as the operator
// would see them. Under the offscreen platform the test runs itself again on an
// X server of its own; the pictures land in testOutputDir().

#include "glasselement.h"
#include "running.h"
#include "runningsummary.h"
#include "testroot.h"
#include "xvfbscreens.h"
#include "vars.h"
#include "worksettings.h"

#include <QTimer>
#include <QtTest>
#include <memory>

class TestWorkScreenshots : public QObject
{
    Q_OBJECT

private slots:
    void screensUnderXvfb();

private:
    void takeScreens();
};

void TestWorkScreenshots::screensUnderXvfb()
{
    if (onXDisplay()) {
        takeScreens();
        return;
    }
    QByteArray out;
    bool skipped = false;
    const bool passed = rerunUnderXvfb("TestWorkScreenshots", "screensUnderXvfb", &out, &skipped);
    if (skipped)
        QSKIP("Xvfb is not installed");
    QVERIFY2(passed, out.constData());
    for (const char *name : {"xvfb_running_midjob.png", "xvfb_summary_ok.png", "xvfb_summary_stopped.png"})
        QCOMPARE(QImage(testOutputDir() + "/" + name).size(), QSize(480, 272));
}

void TestWorkScreenshots::takeScreens()
{
    TestRoot root;
    if (!actualSelectedGlass)
        actualSelectedGlass = new GlassElement();
    machineOpen = true;
    usbMount = false;
    actual = dodavadida_medium;
    actual->filename = "milling_medium";
    actual->setPortion(4);
    actual->setPortionDimension(8);
    actual->setEmulsionWorkingMode(0);
    actual->setMillingSteps(3, 4);
    actual->setEmulsionSteps(0, 3, 4, 15, 10);

    // mid-job: 2 steps above the product, 10 milled of 16
    auto *screen = new running(nullptr);
    screen->setGlassDimension(80);
    screen->findChild<QTimer *>()->stop();
    working = true;
    screen->workingStateCheck();
    actualStep = 2;
    screen->workingStateCheck();
    millingOn = true;
    for (uint8_t s = 3; s <= 12; ++s) {
        actualStep = s;
        screen->workingStateCheck();
    }
    const QImage mid = shootScreen(screen, "xvfb_running_midjob.png");
    QCOMPARE(mid.size(), QSize(480, 272));
    QCOMPARE(QColor(mid.pixel(300, 215)), QColor(255, 0, 0)); // STOP
    QCOMPARE(QColor(mid.pixel(90, 180)), QColor(155, 155, 155)); // product left in the glass
    delete screen;
    working = false;
    millingOn = false;
    actualStep = 0;

    struct Case
    {
        const char *file;
        uint16_t steps;
        bool stopped;
        QColor ground;
    };
    for (const Case &c : {Case{"xvfb_summary_ok.png", 17, false, QColor(88, 186, 72)},
             Case{"xvfb_summary_stopped.png", 6, true, QColor(242, 112, 113)}}) {
        actual->resetWorkingData();
        actual->endWork = actual->startWork + 187;
        actual->numOfStepMilling = c.steps;
        actual->userStop = c.stopped;
        auto *summary = new RunningSummary(nullptr, 2, false);
        const QImage shot = shootScreen(summary, c.file);
        QCOMPARE(QColor(shot.pixel(5, 100)), c.ground);
        delete summary;
    }
}

QTEST_MAIN(TestWorkScreenshots)
#include "tst_workscreenshots.moc"
