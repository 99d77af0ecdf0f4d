// The service work-cycle screen against controller-sim over the real link
// thread: the test queues and starts a job as an opener would, builds the screen
// and is its clock; the screen follows the simulator's job to the summary, the
// work log and its close. STOP over the link, taken, refused or dropped, and an
// error shown during the cycle.

#include "glasselement.h"
#include "linkrig.h"
#include "modalwatch.h"
#include "recipeelementlist.h"
#include "runningservice.h"
#include "screenprobe.h"
#include "testroot.h"
#include "vars.h"
#include "worksettings.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QPointer>
#include <QRegularExpression>
#include <QTimer>
#include <QtTest>
#include <functional>
#include <memory>

namespace
{

struct Sample {
    int step;
    bool up;
    bool down;
    QString counter;
};

bool showsPicture(QWidget *screen, const char *label, const char *resource)
{
    return screen->findChild<QLabel *>(label)->pixmap(Qt::ReturnByValue).toImage() == QPixmap(resource).toImage();
}

} // namespace

class TestRunningServiceSim : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();
    void followsTheJobToTheSummary();
    void twoStopPressesSendOneStop();
    void stopTheControllerDidNotTake_data();
    void stopTheControllerDidNotTake();
    void errorShownDuringTheCycleReloadsTheRecord();

private:
    void setJob(int portions);
    // Queues the job's frames and the start, as the set-up screens do, and builds
    // the screen once the controller has taken them.
    void startJob();
    // Runs the screen's check, as its 100 ms timer would, until `done` holds or
    // the screen has closed; every tick whose step did not change under it is
    // recorded.
    bool drive(const std::function<bool()> &done, int timeoutMs = 30000);
    QString workLog() const;

    std::unique_ptr<TestRoot> root;
    std::unique_ptr<LinkRig> rig;
    QPointer<RunningService> screen;
    QList<Sample> samples;
};

void TestRunningServiceSim::initTestCase()
{
    quietLinkTrace();
    root = std::make_unique<TestRoot>();
    root->mkdir("/home/root/recipes");
    initRecipeIndexes();
    if (!actualSelectedGlass)
        actualSelectedGlass = new GlassElement();
    // each step held 700 ms, a few status polls; the link waits half a second for an answer
    rig = std::make_unique<LinkRig>(*root, QStringList{"--step-ms", "700"}, 5);
    QVERIFY(rig->start());
    QVERIFY(rig->setMachineReady());
}

void TestRunningServiceSim::cleanupTestCase()
{
    rig.reset();
    root.reset();
}

void TestRunningServiceSim::init()
{
    QDir(root->path("/mnt/usb-memory")).removeRecursively();
    root->mkdir("/mnt/usb-memory");
    usbMount = true;
    reworkSet = false;
    ErrorWindowFlag = false;
    samples.clear();
    QVERIFY(rig->sim().ok("faults off"));
    QTRY_VERIFY_WITH_TIMEOUT(!working, 15000);
    rig->sim().clearLog();
}

void TestRunningServiceSim::cleanup()
{
    closeAllWindows();
    deleteAllWindows();
}

void TestRunningServiceSim::setJob(int portions)
{
    actual = dodavadida_medium;
    actual->resetSettings();
    actual->filename = "milling_medium";
    actual->path.clear();
    actual->displayName.clear();
    actual->setPortion(uint8_t(portions));
    actual->setPortionDimension(4);
    actual->setMillingSteps(3, 4);
    actual->setMillingPressionType(15);
    actual->setMillingPressionIntensity(10);
    actual->setEmulsionSteps(0, 3, 4, 15, 10, 0);
    actual->setExtraEmulsionStep(0);
}

void TestRunningServiceSim::startJob()
{
    QVERIFY(LinkRig::startJob(*actual));
    screen = new RunningService(nullptr);
    screen->setAttribute(Qt::WA_DeleteOnClose);
    screen->show();
    screen->findChild<QTimer *>()->stop();
}

bool TestRunningServiceSim::drive(const std::function<bool()> &done, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < timeoutMs) {
        if (done())
            return true;
        if (screen.isNull()) {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            return done();
        }
        const int before = actualStep;
        screen->workingStateCheck();
        if (!screen.isNull() && screen->isVisible() && before == actualStep)
            samples << Sample{before, showsPicture(screen, "label_13", ":/icon/up_3D_120.png"),
                              showsPicture(screen, "label_13", ":/icon/down_3D_120.png"),
                              screen->findChild<QLabel *>("label_4")->text()};
        QTest::qWait(10);
    }
    return done();
}

QString TestRunningServiceSim::workLog() const
{
    return "/mnt/usb-memory/recipe-work/recipe" + QDate::currentDate().toString("yyyy-MM-dd") + ".csv";
}

void TestRunningServiceSim::followsTheJobToTheSummary()
{
    setJob(2);
    startJob();
    QString result;
    ModalWatch summary("RunningSummary", [&result](QWidget *d) {
        result = d->findChild<QLabel *>("label_14")->text();
        clickChild(d, "home_title");
    });
    QVERIFY(drive([&] { return screen.isNull(); }));
    QVERIFY(summary.seen());
    QCOMPARE(result, QString("OK"));

    // every stroke of the emulsion phase has its arrow; the portions all milled
    bool endOfMilling = false;
    int downStrokes = 0;
    QString counter;
    for (const Sample &s : samples) {
        if (s.step == 127) {
            endOfMilling = true;
            QVERIFY(s.up);
            if (counter.isEmpty())
                counter = s.counter;
        } else if (s.step == 112) {
            QVERIFY(endOfMilling);
            QVERIFY(s.down);
            ++downStrokes;
        }
    }
    QVERIFY(endOfMilling);
    QVERIFY(downStrokes > 0);
    QCOMPARE(counter, QString("2/2"));

    // the job's line in the day's work log on the stick, which had no folder for it
    QVERIFY(root->read(workLog()).contains("\nmilling_medium;"));
    QVERIFY(rig->sim().received(0x04).isEmpty());
}

void TestRunningServiceSim::twoStopPressesSendOneStop()
{
    setJob(4);
    startJob();
    QVERIFY(drive([] { return working && actualStep > 0; }));
    clickChild(screen, "pushButton_2");
    clickChild(screen, "pushButton_2");
    QVERIFY(rig->sim().waitForReceived("F30404FC"));
    QString result;
    ModalWatch summary("RunningSummary", [&result](QWidget *d) {
        result = d->findChild<QLabel *>("label_14")->text();
        clickChild(d, "home_title");
    });
    QVERIFY(drive([&] { return screen.isNull(); }));
    QCOMPARE(result, QString("Job Aborted From User."));
    QCOMPARE(rig->sim().received(0x04).size(), 1);
    QVERIFY(QString(root->read(workLog())).contains(QRegularExpression("\nmilling_medium;\\d+;1;")));
}

void TestRunningServiceSim::stopTheControllerDidNotTake_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<bool>("pressAgain");
    QTest::addColumn<QString>("result");
    QTest::addColumn<int>("stopFrames");
    QTest::newRow("refused") << "refuse 4 1" << false << "OK" << 1;
    QTest::newRow("dropped") << "drop 3 id=4" << false << "OK" << 3;
    QTest::newRow("refused, then pressed again") << "refuse 4 1" << true << "Job Aborted From User." << 2;
}

void TestRunningServiceSim::stopTheControllerDidNotTake()
{
    QFETCH(QString, fault);
    QFETCH(bool, pressAgain);
    QFETCH(QString, result);
    QFETCH(int, stopFrames);
    QVERIFY(rig->sim().ok(fault));
    setJob(4);
    startJob();
    QVERIFY(drive([] { return working && actualStep > 0; }));
    clickChild(screen, "pushButton_2");
    QVERIFY(actual->userStop);
    // the stop fails: the job is not reported as stopped and STOP takes another press
    QVERIFY(drive([] { return stopRunningFlag == -1 && !actual->userStop; }));
    QVERIFY2(working, "the job ended before the stop had failed");
    if (pressAgain) {
        clickChild(screen, "pushButton_2");
        QVERIFY(actual->userStop);
    }
    QString shown;
    ModalWatch summary("RunningSummary", [&shown](QWidget *d) {
        shown = d->findChild<QLabel *>("label_14")->text();
        clickChild(d, "home_title");
    });
    QVERIFY(drive([&] { return screen.isNull(); }));
    QCOMPARE(shown, result);
    QCOMPARE(rig->sim().received(0x04).size(), stopFrames);
    QVERIFY(QString(root->read(workLog()))
                .contains(QRegularExpression(QString("\nmilling_medium;\\d+;%1;").arg(pressAgain ? 1 : 0))));
}

void TestRunningServiceSim::errorShownDuringTheCycleReloadsTheRecord()
{
    setJob(2);
    QVERIFY(actual->Save(""));
    const QByteArray stored = actual->toFileBytes();
    startJob();
    QVERIFY(drive([] { return working && actualStep > 0; }));
    // edits of the job in memory, and an error shown by the home window
    actual->setMillingSteps(6, 6);
    actual->setReworkAddStep(1);
    error_2_onetime = true;
    errorshow_onetime = true;
    ErrorWindowFlag = true;
    ModalWatch summary("RunningSummary", [](QWidget *d) { clickChild(d, "home_title"); });
    QVERIFY(drive([&] { return screen.isNull(); }));
    QVERIFY(!summary.seen());
    QCOMPARE(actual->toFileBytes(), stored);
    QCOMPARE(int(actual->getReworkAddStep()), 0);
    QVERIFY(!ErrorWindowFlag);
    QVERIFY(!error_2_onetime && !errorshow_onetime);
    QVERIFY(root->read(workLog()).contains("\nmilling_medium;"));
}

QTEST_MAIN(TestRunningServiceSim)
#include "tst_runningservice_sim.moc"
