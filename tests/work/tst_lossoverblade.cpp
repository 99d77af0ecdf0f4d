// A link lost while the blade meets the product, over controller-sim and the
// real link thread, from the home window to the summary and back home.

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

class TestLossOverBlade : public QObject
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
    void lossOverTheBladeMeetingTheProduct_data();
    void lossOverTheBladeMeetingTheProduct();
    void verdictAtTheMachinesTiming_data();
    void verdictAtTheMachinesTiming();

private:
    TestRoot root;
    std::unique_ptr<JobOnLink> job;
};

void TestLossOverBlade::lossOverTheBladeMeetingTheProduct_data()
{
    QTest::addColumn<QString>("fault"); // from `from` to `to`; empty: none
    QTest::addColumn<QString>("cure");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<int>("replyWaitDs");
    QTest::addColumn<int>("stepMs");
    QTest::addColumn<bool>("shortfall"); // the controller ends milling at step 6
    QTest::addColumn<QString>("result");
    QTest::addColumn<int>("steps");
    const QString lost = "Comunicarion error.\nPerform machine restart.";
    // P1, 2 portions of 4 steps: 1-3 above the product, 4-11 milling. Seen
    // from step 9 on: steps 9-11 (the step reached counts), the steps unseen
    // taken as above the product.
    QTest::newRow("silent") << "silence on" << "silence off" << 2 << 9 << 2 << 1500 << false << lost << 11 + 1 - 8;
    QTest::newRow("status replies damaged")
        << "badsum 100000 id=0x70" << "faults off" << 2 << 9 << 2 << 1500 << false << lost << 11 + 1 - 8;
    // At the machine's reply wait (1 s) a silence of a few seconds is a few
    // unanswered polls: the link is not counted lost, yet steps pass unseen
    // and the blade meets the product among them. Counted as above the
    // product, the steps seen from step 5 still make every portion; from step
    // 7 they do not, and had the steps unseen been milled they would.
    QTest::newRow("silent for a few polls")
        << "silence on" << "silence off" << 3 << 5 << 10 << 2000 << false << "OK" << 11 + 1 - 4;
    QTest::newRow("silent for a few polls over the first milling steps")
        << "silence on" << "silence off" << 3 << 7 << 10 << 2000 << false << lost << 11 + 1 - 6;
    // Polls unanswered from step 9 over the end of milling (step 127): the
    // steps after 9 may have been milled unseen, so no shortfall is judged.
    QTest::newRow("silent for a few polls over the end of milling")
        << "silence on" << "silence off" << 9 << 127 << 10 << 1500 << false << lost << 9 + 1 - 3;
    QTest::newRow("clean job") << "" << "" << 0 << 0 << 2 << 900 << false << "OK" << 11 + 1 - 3;
    QTest::newRow("milling ended short") << "" << "" << 0 << 0 << 2 << 900 << true << "Insufficient Portion." << 6 + 1 - 3;
}

// The link lost, or status polls unanswered, from above the product until the
// blade is in it: unless the steps seen make every portion, the panel does not
// know how much was milled, so the job ends on the link loss with the steps it
// saw, never on a shortfall it did not see; the link-lost message ends with
// the summary and does not come back. A job the panel followed throughout
// still has its verdict.
void TestLossOverBlade::lossOverTheBladeMeetingTheProduct()
{
    QFETCH(QString, fault);
    QFETCH(QString, cure);
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(int, replyWaitDs);
    QFETCH(int, stepMs);
    QFETCH(bool, shortfall);
    QFETCH(QString, result);
    QFETCH(int, steps);
    const QString lost = "Perform machine restart.";
    QVERIFY(job->homeReady(replyWaitDs));
    ModalWatch anomaly("AnomalyWorking", [](QWidget *d) { d->close(); });
    ModalWatch messages("ErrorMessage", [](QWidget *) {});
    messages.repeat(true);
    setP1TwoPortions();
    const uint64_t portions = machineLife->getTotalMillingPortion();
    QVERIFY(job->sim().ok(QString("set stepMs %1").arg(stepMs)));
    if (shortfall)
        QVERIFY(job->sim().ok("set holdAt 6"));
    QPointer<running> screen = job->startJob();
    QVERIFY(screen);
    if (!fault.isEmpty()) {
        const bool counted = replyWaitDs < 10; // the link counted lost
        QTRY_COMPARE_WITH_TIMEOUT(int(actualStep), from, 30000);
        if (counted)
            QVERIFY(job->rig().settle());
        job->sim().clearLog();
        QVERIFY(job->sim().ok(fault));
        QVERIFY(simEvent(job->sim(), QString("step %1 ").arg(to)));
        QCOMPARE(windowsShowing(lost), counted ? 1 : 0); // left open
        QVERIFY(job->sim().ok(cure));
        if (to == 127)
            QVERIFY(job->sim().waitForReceivedId(0x75, 1, 20000)); // the end taken
        else
            QTRY_COMPARE_WITH_TIMEOUT(int(actualStep), to, 20000);
        QVERIFY(job->rig().settle());
        QVERIFY(job->sim().ok("set stepMs 900"));
    } else if (shortfall) {
        // The controller reports the end of milling at step 6, and the screen takes it.
        QTRY_COMPARE_WITH_TIMEOUT(int(actualStep), 6, 30000);
        QVERIFY(job->rig().settle());
        job->sim().clearLog();
        QVERIFY(job->sim().ok("set holdAt 127"));
        QVERIFY(job->sim().ok("set step 127"));
        QVERIFY(job->sim().waitForReceivedId(0x75, 1, 20000));
        QVERIFY(job->sim().ok("set holdAt 0"));
    }

    SummaryRead read;
    const std::unique_ptr<ModalWatch> summary = readSummary(&read);
    QTRY_VERIFY_WITH_TIMEOUT(summary->seen() && screen.isNull(), 60000);
    QVERIFY(!anomaly.seen());
    QCOMPARE(read.result, result);
    QCOMPARE(read.green, result == "OK");
    QCOMPARE(read.repeat, result == "OK");
    QCOMPARE(read.steps, steps);
    QCOMPARE(read.processed, QString::number(std::min(2 * steps / 8, 2)));
    QCOMPARE(machineLife->getTotalMillingPortion(), portions + uint64_t(steps / 4));
    QCOMPARE(read.messagesOpen, 0); // the link-lost message ended with the summary
    // After HOME the old message does not come back, and nothing more is said.
    const int polls = job->sim().received(CMD_GET_STATUS).size();
    QVERIFY(job->sim().waitForReceivedId(CMD_GET_STATUS, polls + 6, 30000));
    QCOMPARE(windowsShowing(lost), 0);
    QCOMPARE(messages.count(), fault.isEmpty() || replyWaitDs >= 10 ? 0 : 1);
}

void TestLossOverBlade::verdictAtTheMachinesTiming_data()
{
    QTest::addColumn<int>("hold");       // the controller waits at this step, seen by the screen
    QTest::addColumn<QString>("fault");  // control lines given there ('|' between them)
    QTest::addColumn<int>("next");       // with the fault it goes on to this step and waits (0: to the end)
    QTest::addColumn<QString>("cure");   // once there and a status poll went unanswered
    QTest::addColumn<int>("shortAt");    // the controller ends milling at this step (0: every portion)
    QTest::addColumn<bool>("lid");       // a message read and closed just before the end of milling
    QTest::addColumn<QString>("result");
    QTest::addColumn<int>("steps");
    const QString lost = "Comunicarion error.\nPerform machine restart.";
    const QString shortfall = "Insufficient Portion.";
    const QString pollLost = "drop 1 id=0x70|badsum 1 id=0x70"; // one poll unanswered, the next reply damaged
    // P1, 2 portions of 4 steps: 1-3 above the product, 4-11 milling, a step
    // each half second, a poll about as often.
    QTest::newRow("clean job") << 2 << "" << 0 << "" << 0 << false << "OK" << 11 + 1 - 3;
    // Step 3 passes unseen: counted as above the product, the steps seen still
    // make every portion.
    QTest::newRow("a status poll unanswered and a reply damaged as the blade meets the product")
        << 2 << pollLost << 4 << "" << 0 << false << "OK" << 11 + 1 - 3;
    QTest::newRow("a status reply damaged as the blade meets the product")
        << 3 << "badsum 1 id=0x70" << 4 << "" << 0 << false << "OK" << 11 + 1 - 3;
    // Steps 3-6 unseen: every portion only if some of them were milled.
    QTest::newRow("status polls unanswered over the first milling steps")
        << 2 << "silence on" << 7 << "silence off" << 0 << false << lost << 11 + 1 - 6;
    // Too few milled even had step 3 been milled.
    QTest::newRow("a status poll unanswered as the blade meets the product, milling ended short")
        << 2 << pollLost << 4 << "" << 6 << false << shortfall << 6 + 1 - 3;
    QTest::newRow("a status poll unanswered in the last second of milling")
        << 11 << "drop 1 id=0x70" << 0 << "" << 0 << false << "OK" << 11 + 1 - 3;
    // Closing a message is no unanswered poll.
    QTest::newRow("a message closed just before the end of milling")
        << 11 << "" << 0 << "" << 0 << true << "OK" << 11 + 1 - 3;
    QTest::newRow("a message closed just before a short end of milling")
        << 2 << "" << 0 << "" << 6 << true << shortfall << 6 + 1 - 3;
}

// At the machine's timing a job has its verdict when the steps the panel saw
// decide it, status polls lost or not: every portion seen milled (the steps
// unseen counted as above the product), or too few milled even had the steps
// unseen been milled. Otherwise the result is the communication error, with the
// steps seen booked. Closing a message changes no verdict.
void TestLossOverBlade::verdictAtTheMachinesTiming()
{
    QFETCH(int, hold);
    QFETCH(QString, fault);
    QFETCH(int, next);
    QFETCH(QString, cure);
    QFETCH(int, shortAt);
    QFETCH(bool, lid);
    QFETCH(QString, result);
    QFETCH(int, steps);
    const QString lidText = "Close the machine";
    QVERIFY(job->homeReady(10));
    ModalWatch anomaly("AnomalyWorking", [](QWidget *d) { d->close(); });
    ModalWatch messages("ErrorMessage", [](QWidget *) {});
    messages.repeat(true);
    setP1TwoPortions();
    const uint64_t portions = machineLife->getTotalMillingPortion();
    QVERIFY(job->sim().ok("set stepMs 500"));
    QVERIFY(job->sim().ok(QString("set holdAt %1").arg(hold)));
    QPointer<running> screen = job->startJob();
    QVERIFY(screen);
    QTimer *tick = screen->findChild<QTimer *>(QString(), Qt::FindDirectChildrenOnly);
    QSignalSpy looks(tick, &QTimer::timeout);
    // The controller waits at `step` and the screen has seen it there.
    auto seenAt = [&](int step) {
        if (!QTest::qWaitFor([&] { return int(actualStep) == step; }, 30000) || !job->rig().settle())
            return false;
        looks.clear();
        return QTest::qWaitFor([&] { return looks.count() >= 3; }, 20000) && int(actualStep) == step;
    };
    QVERIFY(seenAt(hold));

    if (!fault.isEmpty()) {
        const uint32_t unanswered = statusPollsUnanswered;
        job->sim().clearLog();
        for (const QString &line : fault.split('|'))
            QVERIFY(job->sim().ok(line));
        QVERIFY(job->sim().ok(QString("set holdAt %1").arg(next)));
        QTRY_VERIFY_WITH_TIMEOUT(statusPollsUnanswered > unanswered, 20000);
        if (next != 0) {
            QVERIFY(simEvent(job->sim(), QString("step %1 ").arg(next)));
            if (!cure.isEmpty())
                QVERIFY(job->sim().ok(cure));
            QVERIFY(seenAt(next));
        }
    }
    if (shortAt != 0) {
        QVERIFY(job->sim().ok(QString("set holdAt %1").arg(shortAt)));
        QVERIFY(seenAt(shortAt));
    } else if (lid) {
        QVERIFY(job->sim().ok("set holdAt 11"));
        QVERIFY(seenAt(11));
    }
    if (lid) {
        // The lid opened and closed: its reminder read.
        QVERIFY(job->sim().ok("set machineOpen 0"));
        QTRY_COMPARE_WITH_TIMEOUT(windowsShowing(lidText), 1, 20000);
        QVERIFY(job->sim().ok("set machineOpen 1"));
        QVERIFY(seenAt(shortAt != 0 ? shortAt : 11)); // the lid closed, and looked at
        // OK pressed as the controller ends milling: the screen looks at the
        // closed message before any status shows the end.
        QVERIFY(acknowledgeMessage(lidText));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); // gone, as the event loop would
        QCOMPARE(windowsShowing(lidText), 0);
    }
    SummaryRead read;
    const std::unique_ptr<ModalWatch> summary = readSummary(&read);
    if (shortAt != 0) {
        // The controller reports the end of milling there, and the screen takes it.
        QVERIFY(job->sim().ok("set holdAt 127"));
        QVERIFY(job->sim().ok("set step 127"));
        QVERIFY(job->sim().waitForReceivedId(0x75, 1, 20000));
    }
    QVERIFY(job->sim().ok("set holdAt 0"));
    QTRY_VERIFY_WITH_TIMEOUT(summary->seen() && screen.isNull(), 60000);
    QVERIFY(!anomaly.seen());
    QCOMPARE(read.result, result);
    QCOMPARE(read.green, result == "OK");
    QCOMPARE(read.repeat, result == "OK");
    QCOMPARE(read.steps, steps);
    QCOMPARE(read.processed, QString::number(std::min(2 * steps / 8, 2)));
    QCOMPARE(machineLife->getTotalMillingPortion(), portions + uint64_t(steps / 4));
    QCOMPARE(userStopCell(root.read(JobOnLink::workLog()), "milling_soft"), QString("0"));
    QCOMPARE(read.messagesOpen, 0);
    QCOMPARE(messages.count(), lid ? 1 : 0);
}

QTEST_MAIN(TestLossOverBlade)
#include "tst_lossoverblade.moc"
