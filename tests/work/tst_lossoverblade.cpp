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
    // At the machine's reply wait (1 s) a silence of four seconds is five
    // unanswered polls at most: the link is not counted lost, yet steps 3 and 4
    // pass unseen and the blade meets the product among them. Seen from step 5.
    QTest::newRow("silent for a few polls")
        << "silence on" << "silence off" << 3 << 5 << 10 << 2000 << false << lost << 11 + 1 - 4;
    // Polls unanswered from step 9 over the end of milling (step 127): the
    // steps after 9 may have been milled unseen, so no shortfall is judged.
    QTest::newRow("silent for a few polls over the end of milling")
        << "silence on" << "silence off" << 9 << 127 << 10 << 1500 << false << lost << 9 + 1 - 3;
    QTest::newRow("clean job") << "" << "" << 0 << 0 << 2 << 900 << false << "OK" << 11 + 1 - 3;
    QTest::newRow("milling ended short") << "" << "" << 0 << 0 << 2 << 900 << true << "Insufficient Portion." << 6 + 1 - 3;
}

// The link lost, or status polls unanswered, from above the product until the
// blade is in it: the panel does not know how much was milled, so the job ends on the link loss with the steps
// it saw, never on a shortfall it did not see; the link-lost message ends with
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

QTEST_MAIN(TestLossOverBlade)
#include "tst_lossoverblade.moc"
