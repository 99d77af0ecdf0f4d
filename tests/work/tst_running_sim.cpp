// Whole jobs on the work-cycle screen against controller-sim over the real link
// thread: start frames, supervision, too-much answer, STOP, end of cycle,
// summary, work log and life counters; the sensor screen over the same link.

#include "glasselement.h"
#include "linkrig.h"
#include "modalwatch.h"
#include "running.h"
#include "sensorstate.h"
#include "storeio.h"
#include "testroot.h"
#include "vars.h"
#include "workingtimer.h"
#include "worksettings.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QtTest>
#include <memory>

namespace {

struct Summary
{
    QString title;
    QString result;
    QString processed;
    bool green = false;
};

} // namespace

class TestRunningSim : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void jobRunsToSummary_data();
    void jobRunsToSummary();
    void tooMuchProductAnsweredOverTheLink_data();
    void tooMuchProductAnsweredOverTheLink();
    void stopOverTheLink();
    void sensorScreenFollowsTheSensorWord();

private:
    void setJob(WorkSettings *preset, const QString &filename, const QString &path, uint8_t mode, uint8_t portions,
        uint8_t dimension, uint8_t repetitions);
    void startJob();
    // Waits for the summary of the running job, reads it and leaves it by HOME.
    Summary finishJob(int timeoutMs = 20000);
    QString workLog() const;

    std::unique_ptr<TestRoot> root;
    std::unique_ptr<LinkRig> rig;
    QPointer<running> screen;
};

void TestRunningSim::initTestCase()
{
    resetStoreClock();
    root = std::make_unique<TestRoot>();
    root->mkdir("/home/root/glasses");
    if (!actualSelectedGlass)
        actualSelectedGlass = new GlassElement();
    // Each step lasts a few of the link's status polls, so the screen sees every
    // step (the end of milling among them) however late a poll comes.
    rig = std::make_unique<LinkRig>(*root, QStringList{"--step-ms", "900"});
    QVERIFY(rig->start());
    QVERIFY(rig->setMachineReady());
}

void TestRunningSim::cleanupTestCase()
{
    rig.reset();
    root.reset();
}

void TestRunningSim::init()
{
    QDir(root->path("/mnt/usb-memory")).removeRecursively();
    root->mkdir("/mnt/usb-memory");
    usbMount = true;
    reworkSet = false;
    serviceEnable = false;
    displayError = false;
    ErrorWindowFlag = false;
    QVERIFY(rig->sim().ok("faults off"));
    QTRY_VERIFY_WITH_TIMEOUT(!working, 20000);
}

void TestRunningSim::setJob(WorkSettings *preset, const QString &filename, const QString &path, uint8_t mode,
    uint8_t portions, uint8_t dimension, uint8_t repetitions)
{
    actual = preset;
    actual->resetSettings();
    actual->filename = filename;
    actual->path = path;
    actual->setEmulsionWorkingMode(mode);
    actual->setPortion(portions);
    actual->setPortionDimension(dimension);
    actual->setMillingSteps(3, 4);
    actual->setMillingPressionType(15);
    actual->setMillingPressionIntensity(10);
    actual->setEmulsionSteps(0, 3, 4, 15, 10);
    for (uint8_t i = 2; i < 8; ++i)
        actual->disableEmulsionSteps(i);
    actual->setExtraEmulsionStep(repetitions);
}

// What the set-up screens do once the start checks have passed.
void TestRunningSim::startJob()
{
    QVERIFY(LinkRig::startJob(*actual));
    actual->glassDimension = 80;
    screen = new running(nullptr);
    screen->setGlassDimension(80);
    screen->setAttribute(Qt::WA_DeleteOnClose);
    screen->show();
}

Summary TestRunningSim::finishJob(int timeoutMs)
{
    Summary s;
    ModalWatch watch("RunningSummary", [&s](QWidget *d) {
        s.title = d->findChild<QLabel *>("title")->text();
        s.result = d->findChild<QLabel *>("label_14")->text();
        s.processed = d->findChild<QLabel *>("label_6")->text();
        s.green = d->styleSheet().contains("88, 186, 72");
        clickChild(d, "home_title");
    });
    [&] { QTRY_VERIFY_WITH_TIMEOUT(watch.seen() && screen.isNull(), timeoutMs); }();
    return s;
}

QString TestRunningSim::workLog() const
{
    return "/mnt/usb-memory/recipe-work/recipe" + QDate::currentDate().toString("yyyy-MM-dd") + ".csv";
}

void TestRunningSim::jobRunsToSummary_data()
{
    QTest::addColumn<QString>("filename");
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("processed");
    QTest::newRow("milling") << "milling_medium" << "" << 0 << 0 << "P2" << "2";
    QTest::newRow("emulsion only") << "recipe 4" << "milling" << 127 << 0 << "P1" << "0";
    QTest::newRow("whipping") << "whipping_medium" << "" << 127 << 1 << "WHIPPING" << "0";
    QTest::newRow("cutting") << "cutting_hard" << "" << 127 << 2 << "CUTTING" << "0";
}

void TestRunningSim::jobRunsToSummary()
{
    QFETCH(QString, filename);
    QFETCH(QString, path);
    QFETCH(int, mode);
    QFETCH(int, kind);
    QFETCH(QString, title);
    QFETCH(QString, processed);
    setJob(dodavadida_medium, filename, path, uint8_t(mode), 2, mode ? 2 : 4, 0);
    const uint64_t glasses = machineLife->getGlassWorked(0, uint8_t(kind));
    const uint64_t portions = machineLife->getTotalMillingPortion();
    const uint64_t blade = machineLife->getAcMotor();
    rig->sim().clearLog();

    startJob();
    QCOMPARE(machineLife->getGlassWorked(0, uint8_t(kind)), glasses + 1);
    const Summary s = finishJob();
    QCOMPARE(s.title, title);
    QCOMPARE(s.result, QString("OK"));
    QVERIFY(s.green);
    if (mode == 0)
        QCOMPARE(s.processed, processed);

    // the residual-step request at the end of milling (milling job) and at the end
    QCOMPARE(rig->sim().received(0x75).size(), mode == 0 ? 2 : 1);
    const QByteArray log = root->read(workLog());
    QVERIFY(log.contains(filename.toUtf8() + ";"));
    QCOMPARE(machineLife->getTotalMillingPortion(), portions + (mode == 0 ? 1 : 0));
    QVERIFY(machineLife->getAcMotor() > blade);
}

void TestRunningSim::tooMuchProductAnsweredOverTheLink_data()
{
    QTest::addColumn<bool>("yes");
    QTest::addColumn<QString>("frame");
    QTest::addColumn<QString>("result");
    QTest::newRow("YES") << true << "F3107F6FFC" << "OK";
    QTest::newRow("NO") << false << "F3100010FC" << "To Much Product.";
}

void TestRunningSim::tooMuchProductAnsweredOverTheLink()
{
    QFETCH(bool, yes);
    QFETCH(QString, frame);
    QFETCH(QString, result);
    setJob(dodavadida_soft, "milling_soft", "", 0, 1, 2, 0);
    QVERIFY(rig->sim().ok("toomuch on"));
    rig->sim().clearLog();
    ModalWatch question("DialogMessage", [yes](QWidget *d) { clickChild(d, yes ? "pushButton_4" : "pushButton_3"); });
    startJob();
    QTRY_VERIFY_WITH_TIMEOUT(question.seen(), 20000);
    QVERIFY(rig->sim().waitForReceived(frame));
    const Summary s = finishJob();
    QCOMPARE(s.result, result);
    QCOMPARE(s.green, yes);
    QCOMPARE(question.count(), 1);
}

void TestRunningSim::stopOverTheLink()
{
    // Many repetitions: the job is still running whenever the STOP comes.
    setJob(whipping_soft, "whipping_soft", "", 127, 1, 2, 40);
    rig->sim().clearLog();
    startJob();
    QTimer *tick = screen->findChild<QTimer *>(QString(), Qt::FindDirectChildrenOnly);
    QVERIFY(tick);
    QSignalSpy ticks(tick, &QTimer::timeout);
    QVERIFY(waitUntil(
        [this]() {
            for (const SimProcess::LogLine &l : rig->sim().log())
                if (l.kind == "EV" && l.text.startsWith("step 112"))
                    return true;
            return false;
        },
        20000));
    // STOP is active after 14 of the screen's checks, and its answer is taken
    // from the 25th on.
    QTRY_VERIFY_WITH_TIMEOUT(ticks.count() >= 26, 20000);
    clickChild(screen, "stop_work");
    QVERIFY(rig->sim().waitForReceived("F30404FC"));
    QTRY_COMPARE_WITH_TIMEOUT(int(stopRunningFlag), -1, 20000); // answered, and the screen took the answer
    const Summary s = finishJob();
    QCOMPARE(s.result, QString("Job Aborted From User."));
    QVERIFY(!s.green);
    QVERIFY(root->read(workLog()).contains("whipping_soft;"));
}

void TestRunningSim::sensorScreenFollowsTheSensorWord()
{
    QVERIFY(rig->sim().ok("set sensors 0x0A55"));
    rig->sim().clearLog();
    auto *sensors = new SensorState(nullptr);
    sensors->show();
    QTRY_COMPARE_WITH_TIMEOUT(sensors->findChild<QLabel *>("label_9")->text(), QString("CLOSED"), 20000);
    QCOMPARE(sensors->findChild<QLabel *>("label_2")->text(), QString("OPEN"));
    QVERIFY(!rig->sim().received(0x77).isEmpty());
    QVERIFY(rig->sim().ok("set sensors 0"));
    QTRY_COMPARE_WITH_TIMEOUT(sensors->findChild<QLabel *>("label_9")->text(), QString("OPEN"), 20000);
    delete sensors;
    QVERIFY(!requestSensorState);
}

QTEST_MAIN(TestRunningSim)
#include "tst_running_sim.moc"
