// The quick-clean screen against controller-sim over the real link thread: the
// test plays the opener (it queues the quick clean 0x0B with its outcome flag
// armed) and then builds the screen.

#include "linkrig.h"
#include "modalwatch.h"
#include "protocolconversion.h"
#include "screenprobe.h"
#include "speedclean.h"
#include "storeio.h"
#include "testroot.h"
#include "utils.h"
#include "vars.h"
#include "workingtimer.h"

#include <QLabel>
#include <QMovie>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QtTest>
#include <atomic>
#include <memory>

namespace
{
// The clock the store reads through setStoreClock; tests move it by hand, so 200000 then 200007 in
// cleaningFollowedToStop makes exactly 7 seconds of blade and shaft time.
std::atomic<time_t> storeSeconds{100000};

// A snapshot of the three life counters, so a test can compare values before and after a run.
struct Counters {
    uint64_t cleanings;
    uint64_t blade;
    uint64_t shaft;
};

// The life counters as the file holds them.
Counters countersInFile()
{
    // Reads into a local instance, so each call sees the file as it stands when called.
    WorkingTimer fromFile;
    fromFile.load();
    return {fromFile.getTotalGlassClean(), fromFile.getAcMotor(), fromFile.getStepperMotor()};
}
} // namespace

class TestSpeedClean : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();
    void cleaningFollowedToStop();
    void closesWhenTheCleaningEnds();
    void noCleaningTaken_data();
    void noCleaningTaken();
    void failedStopOffersStopAgain();
    void serviceReadouts_data();
    void serviceReadouts();

private:
    // Queues the quick clean as its opener does and waits for its answer.
    void startQuickClean(int expectFlag = 1);
    SpeedClean *openScreen();
    void endCleaning();

    std::unique_ptr<TestRoot> root;
    std::unique_ptr<LinkRig> rig;
    QPointer<SpeedClean> screen;
};

// The store clock is installed before machineLife is saved and before the rig starts, so what is
// written from here on is stamped from storeSeconds; the rig's link steps are 300 ms.
void TestSpeedClean::initTestCase()
{
    quietLinkTrace();
    root = std::make_unique<TestRoot>();
    setStoreClock([] { return time_t(storeSeconds); });
    machineLife->save();
    rig = std::make_unique<LinkRig>(*root, QStringList{"--step-ms", "300"});
    QVERIFY(rig->start());
}

void TestSpeedClean::cleanupTestCase()
{
    rig.reset();
    resetStoreClock();
    root.reset();
}

void TestSpeedClean::init()
{
    // Each test starts as an operator with the simulator's faults off and its time sped up, so a
    // cleaning does not end on its own before the test stops it.
    serviceEnable = false;
    QVERIFY(rig->sim().ok("faults off"));
    QVERIFY(rig->sim().ok("set timeScale 1000"));
    rig->sim().clearLog();
}

void TestSpeedClean::cleanup()
{
    // QPointer::data() is null once the screen has closed itself, and deleting null does nothing,
    // so this is harmless after tests that already saw the screen go.
    delete screen.data();
    closeAllWindows();
    deleteAllWindows();
    // Runs after the windows are gone, so no screen is left to react to the stop it may send.
    endCleaning();
    serviceEnable = false;
}

void TestSpeedClean::endCleaning()
{
    // Sends a stop only if the simulator still reports a cleaning, then waits for the
    // application's own working flag to drop too, so the next test starts idle.
    if (rig->sim().value("working") == "1") {
        LinkRig::push(ProtocolConversion::BuildCommand(CMD_STOP_RELEASE));
        QTRY_VERIFY_WITH_TIMEOUT(rig->sim().value("working") == "0", 10000);
    }
    QTRY_VERIFY_WITH_TIMEOUT(!working, 10000);
}

// expectFlag 1 means the controller accepted the command, -1 means it refused; only an accepted
// clean is waited on until working rises.
void TestSpeedClean::startQuickClean(int expectFlag)
{
    LinkRig::push(ProtocolConversion::BuildCommand(CMD_CUT_CLEAN));
    QTRY_COMPARE_WITH_TIMEOUT(int(cutCleanCmdSend), expectFlag, 10000);
    if (expectFlag > 0)
        QTRY_VERIFY_WITH_TIMEOUT(working, 10000);
}

SpeedClean *TestSpeedClean::openScreen()
{
    screen = new SpeedClean(nullptr);
    // With WA_DeleteOnClose, closing destroys the screen and nulls `screen`; the tests detect
    // closure this way.
    screen->setAttribute(Qt::WA_DeleteOnClose);
    screen->show();
    return screen;
}

void TestSpeedClean::cleaningFollowedToStop()
{
    const Counters before = countersInFile();
    storeSeconds = 200000;
    startQuickClean();
    // Exactly one quick-clean frame went out, the one the opener queued.
    QVERIFY(rig->sim().received(CMD_CUT_CLEAN) == QStringList{"f30b0bfc"});
    openScreen();
    QVERIFY(!enableScreenSaver);
    QTimer *timer = screen->findChild<QTimer *>();
    QMovie *blade = screen->findChild<QMovie *>();
    QLabel *bladeLabel = screen->findChild<QLabel *>("label_2");
    QPushButton *stop = screen->findChild<QPushButton *>("pushButton_2");
    QCOMPARE(timer->interval(), 400);
    QVERIFY(blade->state() != QMovie::Running);
    QVERIFY(!stop->isVisible());

    // The checks one by one, as the timer runs them.
    timer->stop();
    // First check: the blade movie starts, the poll slows from 400 to 1500 ms, and the cleaning is
    // counted once in the file.
    screen->checkState();
    QCOMPARE(blade->state(), QMovie::Running);
    QVERIFY(!stop->isVisible());
    QCOMPARE(timer->interval(), 1500);
    QCOMPARE(countersInFile().cleanings, before.cleanings + 1);
    timer->stop();
    // Second check: STOP appears with the blade label still at its start height of 41.
    screen->checkState();
    QVERIFY(stop->isVisible());
    QCOMPARE(bladeLabel->y(), 41);

    // The slide: 121 one-pixel steps in all, then the blade stays.
    timer->start(30);
    // 41 + 120 = 161, the blade's resting height after the slide.
    QTRY_COMPARE_WITH_TIMEOUT(bladeLabel->y(), 161, 30000);
    QTRY_COMPARE_WITH_TIMEOUT(timer->interval(), 200, 20000);
    QCOMPARE(bladeLabel->y(), 161);
    QVERIFY(screen);

    // Seven store seconds pass before the stop, which is what the blade and shaft counters must
    // gain.
    storeSeconds = 200007;
    QTest::mouseClick(stop, Qt::LeftButton);
    // The first click disables STOP, so the second click sends nothing and only one stop frame is
    // received.
    QVERIFY(!stop->isEnabled());
    QTest::mouseClick(stop, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(screen.isNull(), 15000);
    QCOMPARE(rig->sim().received(CMD_STOP_RELEASE), QStringList{"f30c0cfc"});
    QCOMPARE(rig->sim().value("working"), QString("0"));
    const Counters after = countersInFile();
    QCOMPARE(after.cleanings, before.cleanings + 1);
    QCOMPARE(after.blade, before.blade + 7);
    QCOMPARE(after.shaft, before.shaft + 7);
    QVERIFY(enableScreenSaver);
    QVERIFY(lastUserEventOccurred > uint64_t(time(nullptr)));
}

void TestSpeedClean::closesWhenTheCleaningEnds()
{
    const Counters before = countersInFile();
    // At time scale 0.05 the simulator finishes the cleaning by itself; the screen must close
    // without any stop being sent.
    QVERIFY(rig->sim().ok("set timeScale 0.05"));
    startQuickClean();
    openScreen();
    QTRY_VERIFY_WITH_TIMEOUT(screen.isNull(), 15000);
    QVERIFY(rig->sim().received(CMD_STOP_RELEASE).isEmpty());
    QCOMPARE(countersInFile().cleanings, before.cleanings + 1);
}

void TestSpeedClean::noCleaningTaken_data()
{
    QTest::addColumn<bool>("refused");
    QTest::newRow("refused") << true;
    QTest::newRow("never answered") << false;
}

void TestSpeedClean::noCleaningTaken()
{
    QFETCH(bool, refused);
    const Counters before = countersInFile();
    if (refused) {
        QVERIFY(rig->sim().ok("refuse 0x0B 1"));
        // The simulator refuses 0x0B once, so the flag ends at -1 and working never rises.
        startQuickClean(-1);
    } else {
        waitStateVar(CMD_CUT_CLEAN);
    }
    openScreen();
    QTimer *timer = screen->findChild<QTimer *>();
    // The check keeps looking until its countdown closes the screen.
    QTRY_VERIFY_WITH_TIMEOUT(screen.isNull() || timer->isActive(), 20000);
    QTRY_VERIFY_WITH_TIMEOUT(screen.isNull(), 10000);
    const Counters after = countersInFile();
    QCOMPARE(after.cleanings, before.cleanings);
    QCOMPARE(after.blade, before.blade);
    QVERIFY(rig->sim().received(CMD_STOP_RELEASE).isEmpty());
    QVERIFY(!working);
    // Restores the flag to 1 so the next test does not begin from this row's refused or unanswered
    // value.
    cutCleanCmdSend = 1;
}

void TestSpeedClean::failedStopOffersStopAgain()
{
    startQuickClean();
    openScreen();
    QPushButton *stop = screen->findChild<QPushButton *>("pushButton_2");
    QTRY_VERIFY_WITH_TIMEOUT(stop->isVisible(), 10000);
    // The next 0x0C is refused once: the flag goes to -1, STOP comes back enabled, and the machine
    // keeps working.
    QVERIFY(rig->sim().ok("refuse 0x0C 1"));
    stop->click();
    QVERIFY(!stop->isEnabled());
    QTRY_COMPARE_WITH_TIMEOUT(int(stopReleaseCmdSend), -1, 10000);
    QTRY_VERIFY_WITH_TIMEOUT(stop->isEnabled(), 20000);
    QCOMPARE(rig->sim().value("working"), QString("1"));
    stop->click();
    QTRY_VERIFY_WITH_TIMEOUT(screen.isNull(), 15000);
    // Two stop frames were sent, the refused one and the accepted one.
    QCOMPARE(rig->sim().received(CMD_STOP_RELEASE).size(), 2);
}

void TestSpeedClean::serviceReadouts_data()
{
    QTest::addColumn<bool>("service");
    QTest::newRow("operator") << false;
    QTest::newRow("service") << true;
}

void TestSpeedClean::serviceReadouts()
{
    QFETCH(bool, service);
    serviceEnable = service;
    QVERIFY(rig->sim().ok("set temperature 70"));
    QVERIFY(rig->sim().ok("set position 123"));
    startQuickClean();
    openScreen();
    // The live box and the tree-position request are both tied to service mode.
    QCOMPARE(screen->findChild<QWidget *>("live_info_group")->isVisible(), service);
    QCOMPARE(bool(requestTreePosition), service);
    QLabel *readout = screen->findChild<QLabel *>("service_live_info");
    const QString design = readout->text();
    if (service) {
        // The cleaning draws 20 (raw) from the motor.
        const QString expected = "<html><head/><body><p>" +
                                 QString::asprintf("%f", absorptionConversionTable[20]).left(4) + " A</p><p>" +
                                 QString::asprintf("%f", convertTemperature(70)).left(4) +
                                 QString::fromUtf8(" °C</p><p>123 mm</p></body></html>");
        // The simulator's raw current of 20 and temperature of 70 go through the same conversions
        // as the screen, each cut to four characters.
        QTRY_COMPARE_WITH_TIMEOUT(readout->text(), expected, 10000);
    }
    // The title opens the sensor inputs, in service mode only, once per press.
    clickChild(screen, "icon_button");
    // Two presses give two SensorState windows in service mode and none for an operator.
    clickChild(screen, "icon_button");
    QCOMPARE(visibleWindowsOf("SensorState").size(), service ? 2 : 0);
    QTest::qWait(1000);
    if (!service)
        QCOMPARE(readout->text(), design);
    screen->close();
    // WA_DeleteOnClose deletes through deleteLater, so `screen` becomes null only after deferred
    // deletes are processed.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(screen.isNull());
    // Closing the screen withdraws the tree-position request in both modes.
    QVERIFY(!requestTreePosition);
}

QTEST_MAIN(TestSpeedClean)
#include "tst_speedclean.moc"
