// Whole jobs on the work-cycle screen against controller-sim over the real link
// thread: start frames, supervision, too-much answer, STOP, end of cycle,
// summary, work log and life counters, the speeds of a preset's immersion
// offset; the sensor screen over the same link.

#include "glasselement.h"
#include "jobstart.h"
#include "linkrig.h"
#include "modalwatch.h"
#include "protocolconversion.h"
#include "quickstart.h"
#include "running.h"
#include "screenprobe.h"
#include "sensorstate.h"
#include "storeio.h"
#include "testroot.h"
#include "usersettings.h"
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
    int steps = -1; // milling steps the job booked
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
    void repeatBooksWhatItMilled();
    void stopDuringMillingCountsWhatWasMilled_data();
    void stopDuringMillingCountsWhatWasMilled();
    void sentSpeedsInLogEstimateAndErrorRecord();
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
    QVERIFY(rig->sim().ok("set holdAt 0"));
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
        s.steps = actual->numOfStepMilling;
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

// P1, one portion, then REPEAT: the rework has no steps above the product, so
// the controller's end of milling comes within the screen's first 2 s, where it
// is only recorded; the first down stroke then ends milling. Both jobs book the
// steps they milled and count every stroke.
void TestRunningSim::repeatBooksWhatItMilled()
{
    setJob(dodavadida_soft, "milling_soft", "", 0, 1, 2, 0);
    const QString log = workLog();
    struct Booked
    {
        int steps = -1;
        int strokes = -1;
        QString result;
        QString processed;
    };
    auto run = [&](bool repeat) {
        Booked b;
        rig->sim().clearLog();
        startJob();
        ModalWatch summary("RunningSummary", [&](QWidget *d) {
            b.steps = actual->numOfStepMilling;
            b.strokes = actual->numOfStepEmulsion;
            b.result = d->findChild<QLabel *>("label_14")->text();
            b.processed = d->findChild<QLabel *>("label_6")->text();
            clickChild(d, repeat ? "repeat_title" : "home_title");
        });
        [&] { QTRY_VERIFY_WITH_TIMEOUT(summary.seen() && screen.isNull(), 20000); }();
        return b;
    };
    auto downStrokes = [this] {
        int n = 0;
        for (const SimProcess::LogLine &l : rig->sim().log())
            n += l.kind == "EV" && l.text.startsWith("step 112");
        return n;
    };

    // First job: steps 1-3 above the product, step 4 milled.
    const uint64_t before = machineLife->getTotalMillingPortion();
    const Booked first = run(true);
    QVERIFY(reworkSet);
    const int firstDown = downStrokes();
    QCOMPARE(first.steps, 4 + 1 - 3);
    QCOMPARE(first.processed, QString("1"));
    QCOMPARE(first.strokes, 1 + 2 * firstDown); // end of milling, then down and up strokes
    QVERIFY(rig->sim().received(0x12).isEmpty()); // no rework frame

    // The rework: step 1 milled, then the end of milling.
    const Booked again = run(false);
    QVERIFY(!rig->sim().received(0x12).isEmpty());
    QVERIFY(!reworkSet);
    QCOMPARE(again.steps, 1 + 1 - 0);
    QCOMPARE(again.result, QString("OK"));
    QCOMPARE(again.processed, QString("1"));
    QCOMPARE(again.strokes, 1 + 2 * downStrokes());
    // 2 + 2 steps of one portion each: no whole set of four steps
    QCOMPARE(machineLife->getTotalMillingPortion(), before);
    // each job's row of portions worked: 2 steps of a portion size 2
    const QByteArray text = root->read(log);
    QCOMPARE(text.count("\n;;;1,000000;;;;"), 2);
}

void TestRunningSim::stopDuringMillingCountsWhatWasMilled_data()
{
    QTest::addColumn<int>("stopAt");
    QTest::addColumn<int>("steps");
    // Three portions of two steps: steps 1-3 above the product, 4-9 milling.
    QTest::newRow("blade in the product") << 6 << 6 + 1 - 3;
    QTest::newRow("above the product") << 2 << 0;
}

// STOP while the controller is at a step: after the stop the controller reports
// the end of milling with the blade out of the product. What was milled is
// booked alike on the summary, in the life counters and in the work log.
void TestRunningSim::stopDuringMillingCountsWhatWasMilled()
{
    QFETCH(int, stopAt);
    QFETCH(int, steps);
    setJob(dodavadida_medium, "milling_medium", "", 0, 3, 4, 0);
    const uint64_t portions = machineLife->getTotalMillingPortion();
    QVERIFY(rig->sim().ok(QString("set holdAt %1").arg(stopAt)));
    rig->sim().clearLog();
    startJob();
    QTRY_COMPARE_WITH_TIMEOUT(int(actualStep), stopAt, 20000);
    QVERIFY(rig->settle()); // the screen has had its look at the step
    QTimer *tick = screen->findChild<QTimer *>(QString(), Qt::FindDirectChildrenOnly);
    QSignalSpy ticks(tick, &QTimer::timeout);
    QTRY_VERIFY_WITH_TIMEOUT(ticks.count() >= 15, 20000); // STOP is active
    clickChild(screen, "stop_work");
    QVERIFY(rig->sim().waitForReceived("F30404FC"));
    const Summary s = finishJob();
    QCOMPARE(s.steps, steps);
    QCOMPARE(s.result, QString("Job Aborted From User."));
    QCOMPARE(s.processed, QString::number(std::min(2 * steps / 4, 3)));
    QCOMPARE(machineLife->getTotalMillingPortion(), portions + uint64_t(steps / 4));
    // the log's second row carries the portions worked (steps / portion size)
    const QByteArray log = root->read(workLog());
    const QString worked = QString::number(steps / 4.0, 'f', 6).replace('.', ',');
    QVERIFY2(log.contains("\n;;;" + worked.toUtf8() + ";;;;|;3;4;|;"), log.constData());
}

// P1 with its immersion offset: the controller runs the speeds sent, and the
// remaining time, the error record and the work log use them too.
void TestRunningSim::sentSpeedsInLogEstimateAndErrorRecord()
{
    setJob(dodavadida_soft, "milling_soft", "", 0, 2, 4, 0);
    settings->p1_aff_speed = 1;
    QVERIFY(rig->sim().ok("set holdAt 2"));
    rig->sim().clearLog();
    auto *setUp = new quickstart(nullptr, 80);
    setUp->setAttribute(Qt::WA_DeleteOnClose);
    setUp->show();
    clickChild(setUp, "portion_plus");
    clickChild(setUp, "portion_plus");
    const WorkSettings sent = millingJobWithOffset(*actual, 4);
    const int estimate = sent.calculateTotalWorkingTime(2);
    QVERIFY(estimate != actual->calculateTotalWorkingTime(2));
    clickChild(setUp, "start_work");
    QVERIFY(rig->sim().waitForReceived(frameHex(ProtocolConversion::BuildCommand(0x01, sent.getMillingCmdByte()))));
    QTRY_COMPARE_WITH_TIMEOUT(visibleWindowsOf("running").size(), 1, 20000);
    screen = qobject_cast<running *>(visibleWindowsOf("running").first());
    // Held above the product: the milling time has not begun to run down.
    QTRY_COMPARE_WITH_TIMEOUT(int(actualStep), 2, 20000);
    QTRY_COMPARE_WITH_TIMEOUT(screen->findChild<QLabel *>("time_left_value")->text(), QString::number(estimate), 20000);

    // Held at a milling step: the error record's speeds are those sent.
    QVERIFY(rig->sim().ok("set holdAt 5"));
    QTRY_COMPARE_WITH_TIMEOUT(int(actualStep), 5, 20000);
    QTRY_COMPARE_WITH_TIMEOUT(int(actualImmSpeed), 5, 20000);
    QCOMPARE(int(actualCutSpeed), 3);
    QVERIFY(rig->sim().ok("set holdAt 0"));
    finishJob();
    settings->p1_aff_speed = 0;
    delete setUp;

    // Milling steps and the odd emulsion steps ran at 4 + 1.
    const QByteArray log = root->read(workLog());
    QVERIFY2(log.contains("milling_soft;"), log.constData());
    QVERIFY2(log.contains(";|;3;5;|;0;3;4;15;10;\n;;;"), log.constData());
    QVERIFY2(log.contains(";;;;|;3;5;|;0;3;5;15;10;\n"), log.constData());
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
