// STOP on the work-cycle screen over controller-sim and the real link thread,
// from the home window to the summary: acknowledged, refused, or given up
// by the link with no answer.

#include "glasselement.h"
#include "jobonlink.h"
#include "modalwatch.h"
#include "protocolconversion.h"
#include "running.h"
#include "screenprobe.h"
#include "testroot.h"
#include "vars.h"
#include "workingtimer.h"
#include "worksettings.h"

#include <QLabel>
#include <QPointer>
#include <QtTest>
#include <memory>

class TestStopUnanswered : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { JobOnLink::seed(root); }
    void init() { job = std::make_unique<JobOnLink>(root); }
    void cleanup()
    {
        job.reset();
        usbMount = false;
    }
    void stopAndTheLink_data();
    void stopAndTheLink();

private:
    TestRoot root;
    std::unique_ptr<JobOnLink> job;
};

void TestStopUnanswered::stopAndTheLink_data()
{
    QTest::addColumn<bool>("whipping");
    // "short": the controller silent from the STOP until the link gives it up,
    // back before the link counts as lost; "long": silent past the link-lost
    // message, back before the end; "ended": the job ends while silent;
    // "again": as "short", then STOP again; "late": the controller acknowledges
    // the STOP once the link has given it up; "acknowledged", "refused": STOP
    // on a working link.
    QTest::addColumn<QString>("form");
    // The message that the stop did not reach the machine: "read" (OK pressed
    // at once) or "left" (left to close itself, or to end with the job).
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("result");
    QTest::addColumn<int>("steps");      // milling steps booked
    QTest::addColumn<QString>("userStop"); // the work log's cell
    const QString lost = "Comunicarion error.\nPerform machine restart.";
    const QString aborted = "Job Aborted From User.";
    // P1, 2 portions of 4 steps: 1-3 above the product, 4-11 milling; held at 6.
    QTest::newRow("milling, given up, silence over before the link-lost message")
        << false << "short" << "read" << "OK" << 11 + 1 - 3 << "0";
    QTest::newRow("milling, given up, the link back before the end of milling")
        << false << "long" << "read" << "OK" << 11 + 1 - 3 << "0";
    QTest::newRow("whipping, given up, silence over before the link-lost message")
        << true << "short" << "read" << "OK" << 0 << "0";
    QTest::newRow("whipping, given up, the link back before the end") << true << "long" << "read" << "OK" << 0 << "0";
    QTest::newRow("milling, given up, the job ended while silent")
        << false << "ended" << "read" << lost << 6 + 1 - 3 << "0";
    QTest::newRow("milling, acknowledged") << false << "acknowledged" << "" << aborted << 6 + 1 - 3 << "1";
    QTest::newRow("milling, refused on a working link") << false << "refused" << "" << aborted << 11 + 1 - 3 << "1";
    QTest::newRow("milling, acknowledged late") << false << "late" << "left" << aborted << 6 + 1 - 3 << "1";
    QTest::newRow("milling, given up, the message left open") << false << "short" << "left" << "OK" << 11 + 1 - 3 << "0";
    QTest::newRow("whipping, given up, the message left open") << true << "short" << "left" << "OK" << 0 << "0";
    QTest::newRow("milling, given up, STOP again once the message has gone")
        << false << "again" << "left" << aborted << 6 + 1 - 3 << "1";
}

// A STOP the link gave up on never reached the controller: the screen says so
// at once, for a few seconds, and the job, which the controller goes on with,
// ends on the verdict of what the screen saw: green with REPEAT (a whipping
// glass used up) once it saw the controller go on, the link loss when the job
// ended while the link was lost. STOP is usable again once the message has
// gone, and the message ends with the job at the latest. A STOP the controller
// acknowledged, even late, or refused is a user abort. At the machine's reply
// wait, so that a short silence ends before the link counts as lost.
void TestStopUnanswered::stopAndTheLink()
{
    QFETCH(bool, whipping);
    QFETCH(QString, form);
    QFETCH(QString, message);
    QFETCH(QString, result);
    QFETCH(int, steps);
    QFETCH(QString, userStop);
    const QString lost = "Perform machine restart.";
    const QString notReached = "The stop did not reach the machine.";
    const QString stopFrame = frameHex(ProtocolConversion::BuildCommand(CMD_STOP_WORK));
    // The machine's reply wait where the silence must end before the link
    // counts as lost; a short one, so that a loss shows quickly, elsewhere.
    QVERIFY(job->homeReady(form == "short" || form == "again" || form == "late" ? 10 : 2));
    ModalWatch anomaly("AnomalyWorking", [](QWidget *d) { d->close(); });
    QStringList shown; // every message, as it shows
    ModalWatch messages("ErrorMessage", [&shown](QWidget *d) { shown << d->findChild<QLabel *>("label")->text(); });
    messages.repeat(true);
    const QString glassFile = "/home/root/glasses/GL.000123.cont";
    int held = 6;
    if (whipping) {
        setWhipping(1);
        held = 0x70; // a down stroke
        QVERIFY(actualSelectedGlass->setGlassCode(QString("GL.000123")));
        QVERIFY(actualSelectedGlass->setGlassType(QString("1")));
        QVERIFY(actualSelectedGlass->Save(QString()));
        QVERIFY(root.exists(glassFile));
    } else {
        setP1TwoPortions();
    }
    const uint64_t portions = machineLife->getTotalMillingPortion();
    QVERIFY(job->sim().ok("set stepMs 900"));
    QVERIFY(job->sim().ok(QString("set holdAt %1").arg(held)));
    if (form == "refused")
        QVERIFY(job->sim().ok("refuse 4 1"));
    QPointer<running> screen = job->startJob();
    QVERIFY(screen);
    QTRY_COMPARE_WITH_TIMEOUT(int(actualStep), held, 30000);
    QVERIFY(job->rig().settle());
    QTimer *tick = screen->findChild<QTimer *>(QString(), Qt::FindDirectChildrenOnly);
    QSignalSpy looks(tick, &QTimer::timeout);
    QTRY_VERIFY_WITH_TIMEOUT(looks.count() >= 3, 20000); // the screen has seen the step

    const bool givenUp = form == "short" || form == "long" || form == "ended" || form == "again";
    if (givenUp) {
        QVERIFY(job->sim().ok("silence on"));
        if (form == "long" || form == "ended") {
            QTRY_COMPARE_WITH_TIMEOUT(windowsShowing(lost), 1, 30000);
            QTRY_COMPARE_WITH_TIMEOUT(shown.filter(lost).size(), 1, 20000); // counted before it is answered
            QVERIFY(acknowledgeMessage(lost));
        }
    }
    if (form == "late")
        QVERIFY(job->sim().ok("late 1 id=4 ms=3400"));
    job->sim().clearLog();
    clickChild(screen, "stop_work");
    QVERIFY(job->sim().waitForReceived(stopFrame, 1, 20000));
    if (givenUp) {
        // Tried three times and given up: the screen says so at once.
        QVERIFY(job->sim().waitForReceived(stopFrame, 3, 20000));
        QTRY_COMPARE_WITH_TIMEOUT(windowsShowing(notReached), 1, 20000);
        QVERIFY(!screen->findChild<QWidget *>("stop_work")->isHidden());
        if (form == "short" || form == "again")
            QCOMPARE(windowsShowing(lost), 0); // the silence ends before the link counts as lost
        QTRY_COMPARE_WITH_TIMEOUT(shown.count(notReached), 1, 20000);
        if (message == "read") // unless it closed itself meanwhile
            QVERIFY(acknowledgeMessage(notReached) || windowsShowing(notReached) == 0);
        if (form == "ended") {
            // The controller ends the job while nothing reaches the panel.
            QVERIFY(job->sim().ok("set stepMs 100"));
            QVERIFY(job->sim().ok("set holdAt 0"));
            QVERIFY(simEvent(job->sim(), "job end"));
        }
        QVERIFY(job->sim().ok("silence off"));
        if (form != "ended") {
            // Answered polls with the controller still held, and the screen's looks at them.
            QVERIFY(job->rig().settle());
            looks.clear();
            QTRY_VERIFY_WITH_TIMEOUT(looks.count() >= 3, 20000);
            QCOMPARE(int(actualStep), held);
        }
        if (form == "again") {
            // The message goes by itself, a few seconds on; STOP is free again.
            QTRY_COMPARE_WITH_TIMEOUT(windowsShowing(notReached), 0, 20000);
            QVERIFY(visibleWindowsOf("ErrorMessage").isEmpty());
            QVERIFY(!screen->findChild<QWidget *>("stop_work")->isHidden());
            clickChild(screen, "stop_work");
            QVERIFY(job->sim().waitForReceived(stopFrame, 4, 20000));
            QVERIFY(simEvent(job->sim(), "job end"));
        }
    } else if (form == "refused") {
        QVERIFY(simEvent(job->sim(), "refused 4"));
    } else if (form == "late") {
        // No answer to its three tries; the acknowledgement of the first comes
        // once the link has given it up.
        QVERIFY(job->sim().waitForReceived(stopFrame, 3, 20000));
        QVERIFY(simEvent(job->sim(), "job end"));
    }

    SummaryRead read;
    const std::unique_ptr<ModalWatch> summary = readSummary(&read);
    QVERIFY(job->sim().ok("set stepMs 900"));
    QVERIFY(job->sim().ok("set holdAt 0"));
    QTRY_VERIFY_WITH_TIMEOUT(summary->seen() && screen.isNull(), 60000);
    QVERIFY(!anomaly.seen());
    QCOMPARE(read.result, result);
    QCOMPARE(read.green, result == "OK");
    QCOMPARE(read.messagesOpen, 0);
    QCOMPARE(job->sim().received(CMD_STOP_WORK).size(), form == "again" ? 4 : givenUp || form == "late" ? 3 : 1);
    if (form == "late") // shown, or not yet, when the acknowledgement came
        QVERIFY(shown.count(notReached) <= 1);
    else
        QCOMPARE(shown.count(notReached), givenUp ? 1 : 0);
    QCOMPARE(shown.filter(lost).size(), form == "long" || form == "ended" ? 1 : 0);
    if (whipping) {
        // a glass worked to its end is used up
        QCOMPARE(root.exists(glassFile), result != "OK");
        QVERIFY(!actualSelectedGlass->isLoad());
        QCOMPARE(userStopCell(root.read(JobOnLink::workLog()), "whipping_soft"), userStop);
    } else {
        QCOMPARE(read.repeat, result == "OK");
        QCOMPARE(read.steps, steps);
        QCOMPARE(read.processed, QString::number(std::min(2 * steps / 8, 2)));
        QCOMPARE(machineLife->getTotalMillingPortion(), portions + uint64_t(steps / 4));
        QCOMPARE(userStopCell(root.read(JobOnLink::workLog()), "milling_soft"), userStop);
    }
    QCOMPARE(windowsShowing(lost), 0);
    QCOMPARE(windowsShowing(notReached), 0);
}

QTEST_MAIN(TestStopUnanswered)
#include "tst_stopunanswered.moc"
