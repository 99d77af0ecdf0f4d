// The home window driven by controller-sim through the real link thread.
#include "mainwindow.h"

#include "anomalyworking.h"
#include "defaultsettings.h"
#include "fakesync.h"
#include "glasselement.h"
#include "heldfiles.h"
#include "jobonlink.h"
#include "linkrig.h"
#include "manualhandling.h"
#include "modalwatch.h"
#include "protocolconversion.h"
#include "running.h"
#include "screenprobe.h"
#include "storeio.h"
#include "testroot.h"
#include "remotestart.h"
#include "usersettings.h"
#include "utils.h"
#include "vars.h"
#include "waitresponsecmd.h"
#include "workingtimer.h"
#include "worksettings.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QtTest>
#include <memory>

namespace {

template <class T> T *visibleWindow()
{
    return qobject_cast<T *>(visibleWindowsOf(T::staticMetaObject.className()).value(0));
}

// An Intel HEX image whose data records start at D000, as the controller takes it.
QByteArray hexImage(int dataRecords)
{
    auto line = [](int address, int type, const QByteArray &data) {
        QByteArray body;
        body.append(char(data.size())).append(char(address >> 8)).append(char(address & 0xFF)).append(char(type));
        body += data;
        int sum = 0;
        for (char c : body)
            sum += uint8_t(c);
        body.append(char((0x100 - (sum & 0xFF)) & 0xFF));
        return ":" + body.toHex().toUpper() + "\r\n";
    };
    QByteArray text = line(0, 0x04, QByteArray::fromHex("0000"));
    for (int i = 0; i < dataRecords; ++i)
        text += line(0xD000 + 16 * i, 0, QByteArray::fromHex("000102030405060708090A0B0C0D0E0F"));
    return text + line(0, 0x01, QByteArray());
}

} // namespace

class TestHomeLink : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void overlaysAndHeldMoves();
    void anomalyStopReachesController();
    void silentControllerGivesLinkLostOnce_data();
    void silentControllerGivesLinkLostOnce();
    void damagedStatusRepliesOnAJobScreen();
    void linkLostMidJobKeepsWhatWasSeen_data();
    void linkLostMidJobKeepsWhatWasSeen();
    void linkBackOnTheLastMillingStep();
    void controllerErrorShownOncePerCycle();
    void firmwareUpdate_data();
    void firmwareUpdate();
    void remoteRecordOutlivesTheLinksSample();
    void linkAndScreensGoOnWhileSyncHangs_data();
    void linkAndScreensGoOnWhileSyncHangs();

private:
    void makeHome();
    // The home window over a ready machine, the work log emptied (the job is
    // then started with JobOnLink::startJob).
    void homeReadyForAJob();
    TestRoot root;
    std::unique_ptr<LinkRig> rig;
    QPointer<MainWindow> home;
};

void TestHomeLink::initTestCase()
{
    root.mkdir("/home/root/recipes");
    initWorkSettingsRecords();
    if (!actualSelectedGlass)
        actualSelectedGlass = new GlassElement();
    settings->save();
}

void TestHomeLink::init()
{
    setFwVersion("");
    displayError = false;
    comunicationErrorDisplayed = false;
    enableScreenSaver = true;
    lastUserEventOccurred = uint64_t(time(nullptr)) + 1000;
    rig.reset(new LinkRig(root, QStringList(), 2)); // 200 ms reply wait: a silent controller shows quickly
    // The simulator appends to its log: what an earlier test's simulator
    // received must not count for this one.
    rig->sim().clearLog();
    QVERIFY(rig->start());
}

void TestHomeLink::cleanup()
{
    deleteAllWindows();
    rig.reset();
}

void TestHomeLink::makeHome()
{
    QTimer::singleShot(0, [] {
        if (QWidget *m = QApplication::activeModalWidget())
            m->close();
    });
    home = new MainWindow(nullptr);
    home->show();
}

void TestHomeLink::homeReadyForAJob()
{
    QVERIFY(root.mkdir("/mnt/usb-memory/recipe-work"));
    QFile::remove(root.path(JobOnLink::workLog())); // this job's row only
    usbMount = true;
    QVERIFY(rig->setMachineReady());
    makeHome();
    // the home window has had its first look at a ready machine: a job started
    // before it would be taken for one found running at start-up
    QTRY_VERIFY_WITH_TIMEOUT(!getFwVersion().empty(), 20000);
    QVERIFY(rig->sim().waitForReceivedId(CMD_GET_FW_VERSION, 1, 20000));
}

void TestHomeLink::overlaysAndHeldMoves()
{
    QVERIFY(rig->sim().ok("set machineReady 0"));
    QVERIFY(rig->sim().ok("set glassPresence 0"));
    makeHome();
    QTRY_VERIFY_WITH_TIMEOUT(visibleWindow<ManualHandling>(), 20000);

    ManualHandling *manual = visibleWindow<ManualHandling>();
    QPushButton *up = manual->findChild<QPushButton *>("pushButton_4");
    rig->sim().clearLog();
    // Held, the move goes out again and again.
    QTest::mousePress(up, Qt::LeftButton);
    QVERIFY(rig->sim().waitForReceivedId(CMD_MOVE_UP, 4, 20000));
    QTest::mouseRelease(up, Qt::LeftButton);
    // Released, nothing more: once the queue is empty and three further polls
    // have gone by, three more bring no move.
    QTRY_VERIFY_WITH_TIMEOUT(LinkRig::queued() == 0, 20000);
    int polls = rig->sim().received(CMD_GET_STATUS).size();
    QVERIFY(rig->sim().waitForReceivedId(CMD_GET_STATUS, polls + 3, 20000));
    const int sent = rig->sim().received(CMD_MOVE_UP).size();
    QVERIFY(rig->sim().waitForReceivedId(CMD_GET_STATUS, polls + 6, 20000));
    QCOMPARE(rig->sim().received(CMD_MOVE_UP).size(), sent);

    QVERIFY(rig->sim().ok("set glassPresence 1"));
    QTRY_VERIFY_WITH_TIMEOUT(windowsShowing("Wait Reset.") == 1, 20000);
    QVERIFY(!visibleWindow<ManualHandling>());
    QVERIFY(rig->sim().ok("set machineReady 1"));
    QTRY_VERIFY_WITH_TIMEOUT(!visibleWindow<WaitResponseCmd>(), 20000);
    QVERIFY(!visibleWindow<ManualHandling>());
    // the version asked while unknown comes back from the controller
    QTRY_VERIFY_WITH_TIMEOUT(!getFwVersion().empty() && getFwVersion() != "----", 20000);
}

void TestHomeLink::anomalyStopReachesController()
{
    QVERIFY(rig->sim().ok("set machineReady 1"));
    QVERIFY(rig->sim().ok("set working 1"));
    QTRY_VERIFY_WITH_TIMEOUT(working, 20000);
    // The operator answers the dialog whenever it shows.
    ModalWatch answer("AnomalyWorking", [](QWidget *d) { clickChild(d, "pushButton_2"); });
    makeHome();
    QTRY_VERIFY_WITH_TIMEOUT(rig->sim().waitForReceivedId(CMD_STOP_WORK, 1, 100), 20000);
    // the controller stops the cycle: the dialog goes by itself
    QTRY_VERIFY_WITH_TIMEOUT(!visibleWindow<AnomalyWorking>(), 20000);
    QVERIFY(rig->sim().waitForReceivedId(CMD_GET_FW_VERSION, 1, 20000));
}

void TestHomeLink::silentControllerGivesLinkLostOnce_data()
{
    // A controller that answers nothing, or only status replies that are no
    // valid frame, is a lost link; one damaged reply among good ones is not.
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("cure");
    QTest::addColumn<bool>("lost");
    QTest::newRow("silent") << "silence on" << "silence off" << true;
    QTest::newRow("every status reply damaged") << "badsum 100000 id=0x70" << "faults off" << true;
    QTest::newRow("one damaged among good ones") << "badsum 1 id=0x70" << "faults off" << false;
}

void TestHomeLink::silentControllerGivesLinkLostOnce()
{
    QFETCH(QString, fault);
    QFETCH(QString, cure);
    QFETCH(bool, lost);
    QVERIFY(rig->sim().ok("set machineReady 1"));
    makeHome();
    QTest::qWait(600);
    QVERIFY(rig->sim().ok(fault));
    if (lost) {
        QTRY_VERIFY_WITH_TIMEOUT(windowsShowing("Perform machine restart.") == 1, 20000);
        QTest::qWait(1500);
        QCOMPARE(windowsShowing("Perform machine restart."), 1);
    } else {
        // Six more polls: the damaged one and good ones behind it.
        const int polls = rig->sim().received(CMD_GET_STATUS).size();
        QVERIFY(rig->sim().waitForReceivedId(CMD_GET_STATUS, polls + 6, 20000));
        QVERIFY(rig->settle());
        QCOMPARE(windowsShowing("Perform machine restart."), 0);
        QCOMPARE(int(serialComunicationError), 0);
    }
    QVERIFY(rig->sim().ok(cure));
}

// Every status reply damaged while a job runs: the job's screen says the link
// is lost, as for a silent controller, instead of standing still.
void TestHomeLink::damagedStatusRepliesOnAJobScreen()
{
    QVERIFY(rig->setMachineReady());
    makeHome(); // the home window behind the job's screen watches the link
    QTRY_VERIFY_WITH_TIMEOUT(!getFwVersion().empty(), 20000);
    QVERIFY(rig->sim().waitForReceivedId(CMD_GET_FW_VERSION, 1, 20000));
    ModalWatch anomaly("AnomalyWorking", [](QWidget *d) { d->close(); });
    actual = dodavadida_medium;
    actual->resetSettings();
    actual->filename = "milling_medium";
    actual->setPortion(2);
    QVERIFY(rig->sim().ok("set holdAt 3"));
    QVERIFY(LinkRig::startJob(*actual));
    ModalWatch summary("RunningSummary", [](QWidget *d) { clickChild(d, "home_title"); });
    QPointer<running> screen = new running(nullptr);
    screen->setGlassDimension(80);
    screen->setAttribute(Qt::WA_DeleteOnClose);
    screen->show();
    QTRY_COMPARE_WITH_TIMEOUT(int(actualStep), 3, 20000);
    QCOMPARE(windowsShowing("Perform machine restart."), 0);
    QVERIFY(rig->sim().ok("badsum 100000 id=0x70"));
    QTRY_COMPARE_WITH_TIMEOUT(windowsShowing("Perform machine restart."), 1, 20000);
    QVERIFY(screen);
    QVERIFY(rig->sim().ok("faults off"));
    QVERIFY(rig->sim().ok("set holdAt 0"));
    QTRY_VERIFY_WITH_TIMEOUT(!visibleWindowsOf("ErrorMessage").isEmpty(), 20000);
    clickChild(visibleWindowsOf("ErrorMessage").value(0), "pushButton_4");
    QTRY_VERIFY_WITH_TIMEOUT(summary.seen() && screen.isNull(), 60000);
    QVERIFY(!anomaly.seen());
}

void TestHomeLink::linkLostMidJobKeepsWhatWasSeen_data()
{
    QTest::addColumn<int>("silentFrom");      // the step at which the controller goes silent
    QTest::addColumn<int>("heldWhileSilent"); // where it waits meanwhile (0: it ends the job)
    QTest::addColumn<QString>("ok");          // OK on the message: "at once", "late" (once the screen has
                                              // seen the end), "never" (open when the summary opens)
    QTest::addColumn<int>("steps");           // milling steps booked
    QTest::addColumn<QString>("processed");
    QTest::addColumn<int>("booked");          // portions added to the life counter
    QTest::addColumn<QString>("worked");      // portions worked in the work log
    QTest::addColumn<bool>("stroked");        // the screen followed the strokes
    QTest::addColumn<QString>("result");
    const QString lost = "Comunicarion error.\nPerform machine restart.";
    // Five portions of one step: steps 1-3 above the product, 4-8 milling.
    QTest::newRow("job ended while silent") << 6 << 0 << "at once" << 4 << "4" << 1 << "2,000000" << false << lost;
    QTest::newRow("milling ended while silent")
        << 6 << 0x70 << "at once" << 4 << "4" << 1 << "2,000000" << true << lost;
    QTest::newRow("silent before milling, job ended")
        << 2 << 0 << "late" << 0 << "0" << 0 << "0,000000" << false << lost;
    QTest::newRow("silent before milling, milling ended")
        << 2 << 0x70 << "late" << 0 << "0" << 0 << "0,000000" << true << lost;
    QTest::newRow("back before the end of milling")
        << 6 << 7 << "at once" << 6 << "5" << 1 << "3,000000" << true << "OK";
    QTest::newRow("job ended while silent, message left open")
        << 6 << 0 << "never" << 4 << "4" << 1 << "2,000000" << false << lost;
}

// The link is lost during a job, and the controller goes on meanwhile. The
// summary, the life counters and the work log keep what the panel saw; a job
// whose end of milling the panel did not see ends on the link loss, not on
// portions counted from steps it never saw. The loss gives one message: once
// acknowledged (even in the second before the summary) it does not come back,
// and the next loss has its own. One still open when the summary opens ends
// with it.
void TestHomeLink::linkLostMidJobKeepsWhatWasSeen()
{
    QFETCH(int, silentFrom);
    QFETCH(int, heldWhileSilent);
    QFETCH(QString, ok);
    QFETCH(int, steps);
    QFETCH(QString, processed);
    QFETCH(int, booked);
    QFETCH(QString, worked);
    QFETCH(bool, stroked);
    QFETCH(QString, result);
    const QString lost = "Perform machine restart.";
    homeReadyForAJob();
    // Should the home window still ask about a running cycle, the question is
    // answered, so the test fails instead of waiting on it.
    ModalWatch anomaly("AnomalyWorking", [](QWidget *d) { d->close(); });
    ModalWatch messages("ErrorMessage", [](QWidget *) {});
    messages.repeat(true);

    actual = dodavadida_medium;
    actual->resetSettings();
    actual->filename = "milling_medium";
    actual->setPortion(5);
    actual->setPortionDimension(2);
    actual->setMillingSteps(3, 4);
    actual->setEmulsionSteps(0, 3, 4, 0, 0);
    for (uint8_t i = 2; i < 8; ++i)
        actual->disableEmulsionSteps(i);
    const uint64_t portions = machineLife->getTotalMillingPortion();
    QVERIFY(rig->sim().ok(QString("set holdAt %1").arg(silentFrom)));
    QPointer<running> screen = JobOnLink::startJob();
    QVERIFY(screen);
    QTRY_COMPARE_WITH_TIMEOUT(int(actualStep), silentFrom, 20000);
    QVERIFY(!anomaly.seen());
    QVERIFY(rig->settle());

    QVERIFY(rig->sim().ok("silence on"));
    QTRY_COMPARE_WITH_TIMEOUT(windowsShowing(lost), 1, 20000);
    // The controller goes on, quickly, while nothing reaches the panel.
    rig->sim().clearLog();
    QVERIFY(rig->sim().ok("set stepMs 100"));
    QVERIFY(rig->sim().ok(QString("set holdAt %1").arg(heldWhileSilent)));
    const QString reached = heldWhileSilent ? QString("step %1 ").arg(heldWhileSilent) : "job end";
    QVERIFY(waitUntil(
        [&] {
            for (const SimProcess::LogLine &l : rig->sim().log())
                if (l.kind == "EV" && l.text.startsWith(reached))
                    return true;
            return false;
        },
        20000));

    QPointer<QWidget> message = visibleWindowsOf("ErrorMessage").value(0);
    QVERIFY(message);
    SummaryRead read;
    const std::unique_ptr<ModalWatch> summary = readSummary(&read);
    // OK pressed as a finger would, once the screen has taken the end of the job
    // (its supervision stopped) and before the summary opens.
    bool pressedLate = false;
    QTimer finger;
    connect(&finger, &QTimer::timeout, [&] {
        QTimer *tick = screen ? screen->findChild<QTimer *>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
        if (pressedLate || !message || !tick || tick->isActive() || summary->seen()
            || !visibleWindowsOf("RunningSummary").isEmpty())
            return;
        auto *ok = message->findChild<QPushButton *>("pushButton_4");
        QTest::mouseClick(message->windowHandle(), Qt::LeftButton, {}, ok->mapTo(message, ok->rect().center()));
        pressedLate = true;
    });
    QVERIFY(rig->sim().ok("silence off"));
    if (ok == "late")
        finger.start(20);
    else if (ok == "at once")
        clickChild(message, "pushButton_4");
    if (heldWhileSilent) {
        // The screen sees where the controller waits, then every later step.
        QTRY_COMPARE_WITH_TIMEOUT(int(actualStep), heldWhileSilent, 20000);
        QVERIFY(rig->settle());
        QVERIFY(rig->sim().ok("set stepMs 1200"));
    }
    QVERIFY(rig->sim().ok("set holdAt 0"));
    QTRY_VERIFY_WITH_TIMEOUT(summary->seen() && screen.isNull(), 30000);
    QCOMPARE(pressedLate, ok == "late");
    QCOMPARE(read.messagesOpen, 0); // acknowledged, or gone with the red summary
    QCOMPARE(windowsShowing(lost), 0); // the message is not back
    QCOMPARE(read.steps, steps);
    QCOMPARE(read.processed, processed);
    // the end of milling, then a down and an up stroke a cycle
    const int cycles = rig->sim().value("repetitions").toInt() + 1;
    QCOMPARE(read.strokes, stroked ? 1 + 2 * cycles : 0);
    QCOMPARE(read.result, result);
    QCOMPARE(read.green, result == "OK");
    QCOMPARE(machineLife->getTotalMillingPortion(), portions + uint64_t(booked));
    const QByteArray log = root.read(JobOnLink::workLog());
    QVERIFY2(log.contains("\n;;;" + worked.toUtf8() + ";;;;"), log.constData());

    // While the link works nothing more is said.
    const int polls = rig->sim().received(CMD_GET_STATUS).size();
    QVERIFY(rig->sim().waitForReceivedId(CMD_GET_STATUS, polls + 6, 30000));
    QCOMPARE(messages.count(), 1);
    QCOMPARE(windowsShowing(lost), 0);

    // A later loss has its own message.
    QVERIFY(rig->sim().ok("silence on"));
    QTRY_COMPARE_WITH_TIMEOUT(windowsShowing(lost), 1, 20000);
    QTRY_COMPARE_WITH_TIMEOUT(messages.count(), 2, 20000);
    QVERIFY(rig->sim().ok("silence off"));
    usbMount = false;
}

// The link is lost on the last milling step and comes back with the controller
// still there: the end of milling then comes live, and the job has its verdict.
void TestHomeLink::linkBackOnTheLastMillingStep()
{
    const QString lost = "Perform machine restart.";
    homeReadyForAJob();
    ModalWatch anomaly("AnomalyWorking", [](QWidget *d) { d->close(); });
    ModalWatch messages("ErrorMessage", [](QWidget *) {});
    messages.repeat(true);
    setP1TwoPortions();
    const uint64_t portions = machineLife->getTotalMillingPortion();
    QVERIFY(rig->sim().ok("set holdAt 11"));
    QPointer<running> screen = JobOnLink::startJob();
    QVERIFY(screen);
    QTRY_COMPARE_WITH_TIMEOUT(int(actualStep), 11, 30000);
    QVERIFY(rig->sim().ok("set stepMs 2000"));
    QVERIFY(rig->settle());

    QVERIFY(rig->sim().ok("silence on"));
    QTRY_COMPARE_WITH_TIMEOUT(windowsShowing(lost), 1, 20000);
    QTRY_COMPARE_WITH_TIMEOUT(messages.count(), 1, 20000); // counted before it is answered
    QVERIFY(rig->sim().ok("silence off"));
    clickChild(visibleWindowsOf("ErrorMessage").value(0), "pushButton_4");
    // About 5 s of answered polls at step 11, and the screen's looks at them.
    const int polls = rig->sim().received(CMD_GET_STATUS).size();
    QVERIFY(rig->sim().waitForReceivedId(CMD_GET_STATUS, polls + 12, 30000));
    QTimer *tick = screen->findChild<QTimer *>(QString(), Qt::FindDirectChildrenOnly);
    QSignalSpy looks(tick, &QTimer::timeout);
    QTRY_VERIFY_WITH_TIMEOUT(looks.count() >= 3, 20000);
    QCOMPARE(int(actualStep), 11);
    QVERIFY(!anomaly.seen());

    SummaryRead read;
    const std::unique_ptr<ModalWatch> summary = readSummary(&read);
    QVERIFY(rig->sim().ok("set holdAt 0"));
    QTRY_VERIFY_WITH_TIMEOUT(summary->seen() && screen.isNull(), 60000);
    QCOMPARE(read.result, QString("OK"));
    QVERIFY(read.green);
    QVERIFY(read.repeat);
    QCOMPARE(read.processed, QString("2"));
    QCOMPARE(read.steps, 11 + 1 - 3);
    QCOMPARE(machineLife->getTotalMillingPortion(), portions + 2);
    QCOMPARE(userStopCell(root.read(JobOnLink::workLog()), "milling_soft"), QString("0"));
    QCOMPARE(messages.count(), 1);
    QCOMPARE(windowsShowing(lost), 0);
    usbMount = false;
}

void TestHomeLink::controllerErrorShownOncePerCycle()
{
    QVERIFY(rig->sim().ok("set machineReady 1"));
    makeHome();
    QTest::qWait(600);
    // the error message is modal: the operator's OK is played by a timer
    int shown = 0;
    QTimer ok;
    connect(&ok, &QTimer::timeout, [&] {
        QWidget *m = QApplication::activeModalWidget();
        if (m && m->inherits("ErrorMessage") && windowsShowing("ERROR 3")) {
            ++shown;
            m->close();
        }
    });
    ok.start(100);
    QVERIFY(rig->sim().ok("error 3"));
    QTRY_VERIFY_WITH_TIMEOUT(shown >= 1, 20000);
    QTest::qWait(2000);
    QCOMPARE(shown, 1);
}

void TestHomeLink::firmwareUpdate_data()
{
    QTest::addColumn<bool>("forced");
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("outcome");
    QTest::newRow("local image") << true << "" << "SUCCESS";
    QTest::newRow("stick image, record refused") << false << "fwnack 2" << "Firmware upgrade not ended correctly.";
}

void TestHomeLink::firmwareUpdate()
{
    QFETCH(bool, forced);
    QFETCH(QString, fault);
    QFETCH(QString, outcome);
    if (forced) {
        QVERIFY(root.write("/home/root/vorn_fw", hexImage(4)));
        forceFwUpdate = true;
    } else {
        QVERIFY(root.write("/mnt/usb-memory/fw-main-update.hex", hexImage(4)));
        usbMount = true;
        fwNotFound = true; // the controller answered from its bootloader
    }
    if (!fault.isEmpty())
        QVERIFY(rig->sim().ok(fault));
    QVERIFY(rig->sim().ok("set machineReady 1"));
    makeHome();
    QTRY_VERIFY_WITH_TIMEOUT(fwUpdateStarted, 20000);
    QTRY_VERIFY_WITH_TIMEOUT(windowsShowing(outcome) >= 1, 20000);
    QVERIFY(visibleWindowsOf("WaitResponseCmd").isEmpty());
    QVERIFY(!rig->sim().received(CMD_FIRMWARE_UPDATE).isEmpty());
    QFile::remove(root.path("/home/root/vorn_fw"));
    QDir(root.path("/mnt/usb-memory")).removeRecursively();
    usbMount = false;
    fwUpdateStarted = false;
    forceFwUpdate = false;
    forceFwUpdateSend = false;
}

void TestHomeLink::remoteRecordOutlivesTheLinksSample()
{
    // The link thread adds a temperature sample to the active record; a new
    // maximum first waits for its save. The home window lets go of a remote
    // record two ticks after `actual` left it: the record lives until the link
    // is done with it.
    FakeSync sync;
    machineLife->load();
    QVERIFY(rig->sim().ok("set temperature=64 absorption=3"));
    QVERIFY(waitUntil([]() { return actualTemperature == 64 && actualAbsorption == 3; }, 20000));
    makeHome();
    home->findChild<QTimer *>(QString(), Qt::FindDirectChildrenOnly)->stop();
    RemoteStart::offer(std::unique_ptr<WorkSettings>(new WorkSettings()), nullptr, 1, "10000");
    startFromTcp = true;
    home->startRemoteRecipe();
    QVERIFY(!startFromTcp);
    const std::weak_ptr<WorkSettings> record = actual.share();
    QVERIFY(!record.expired());
    machineLife->resetCounter(2);
    machineLife->resetCounter(3);
    QVERIFY(waitUntil(
        []() {
            return machineLife->getMaxTemperature() == convertTemperature(64) &&
                   machineLife->getMaxAbsorption() == absorptionConversionTable[3];
        },
        20000));
    // Each maximum is set before its save: the absorption's may still be on
    // its way to the disk. The link asks the temperature again only once it is
    // done with the absorption, so after that poll no save is under way and
    // the save held below is the one of the new maximum.
    const int temperaturePolls = rig->sim().received(CMD_GET_TEMPERATURE).size();
    QVERIFY(rig->sim().waitForReceivedId(CMD_GET_TEMPERATURE, temperaturePolls + 1, 20000));

    HeldFiles disk;
    QVERIFY(rig->sim().ok("set temperature 10")); // hotter: a new maximum, saved
    QVERIFY(disk.waitHeld(20000));
    QCOMPARE(machineLife->getMaxTemperature(), convertTemperature(10));
    actual = dodavadida_soft;
    home->startRemoteRecipe();
    home->startRemoteRecipe();
    QVERIFY(!record.expired());
    disk.release();
    QVERIFY(waitUntil([&record]() { return record.expired(); }, 20000));
    QVERIFY(!disk.limitReached());
    QCOMPARE(machineLife->getMaxTemperature(), convertTemperature(10)); // set before its save
    RemoteStart::refuse();
}

void TestHomeLink::linkAndScreensGoOnWhileSyncHangs_data()
{
    QTest::addColumn<int>("syncSeconds");
    QTest::newRow("sync returns at once") << 0;
    QTest::newRow("sync hangs for a minute") << 60;
}

void TestHomeLink::linkAndScreensGoOnWhileSyncHangs()
{
    // A new maximum is saved from the link thread, the timed save from the
    // home window's: neither the polls nor the screens wait for a "sync" that
    // does not come back, and a sync still follows every save.
    QFETCH(int, syncSeconds);
    FakeSync sync(syncSeconds);
    QFile::remove(root.path("/home/root/version"));
    makeHome();
    // The controller's version reported (its mains file written, its sync asked).
    QTRY_VERIFY_WITH_TIMEOUT(root.exists("/home/root/version"), 20000);
    machineLife->load();
    actual = dodavadida_soft; // the link adds its samples to the active record
    QVERIFY(rig->sim().ok("set temperature 64"));
    QVERIFY(waitUntil([]() { return actualTemperature == 64; }, 20000));
    machineLife->resetCounter(2);
    QVERIFY(waitUntil([]() { return machineLife->getMaxTemperature() == convertTemperature(64); }, 20000));

    const int runsBefore = sync.runs();
    const int polls = rig->sim().received(CMD_GET_STATUS).size();
    QVERIFY(rig->sim().ok("set temperature 10")); // hotter: a new maximum, saved by the link
    QVERIFY(waitUntil([]() { return machineLife->getMaxTemperature() == convertTemperature(10); }, 20000));
    // The link goes on polling while that save's sync is under way.
    QVERIFY(rig->sim().waitForReceivedId(CMD_GET_STATUS, polls + 5, 20000));
    QTRY_VERIFY_WITH_TIMEOUT(sync.runs() > runsBefore, 20000);
    {
        WorkingTimer stored;
        stored.load();
        QCOMPARE(stored.getMaxTemperature(), convertTemperature(10));
    }

    // The home window's timed save.
    machineLife->addTimeMachine(60);
    if (syncSeconds == 0)
        QVERIFY(waitForSyncRuns(20000));
    const int runsBeforeTimedSave = sync.runs();
    QElapsedTimer took;
    took.start();
    QVERIFY(machineLife->save());
    QVERIFY2(took.elapsed() < 20000, qPrintable(QString("the save took %1 ms").arg(took.elapsed())));
    if (syncSeconds == 0)
        QCOMPARE(sync.runs(), runsBeforeTimedSave + 1); // its own sync, run before it returned
    {
        WorkingTimer stored;
        stored.load();
        QCOMPARE(stored.getMachine(), machineLife->getMachine());
    }
    QVERIFY(rig->sim().waitForReceivedId(CMD_GET_STATUS, rig->sim().received(CMD_GET_STATUS).size() + 3, 20000));
    QVERIFY(!comunicationErrorDisplayed);
}

QTEST_MAIN(TestHomeLink)
#include "tst_homelink.moc"
