/*
 * Tests the waiting overlay shown while commands to the machine are pending. Each case arms state
 * flags through the shared variables, shows an overlay that deletes itself on close, and watches
 * its destroyed signal and its child QTimer to see when and after how many checks it goes. An
 * overlay built with automatic closing shuts itself once a check finds the armed flags done, while
 * one built without stays until closed. Showing the overlay clears enableScreenSaver and hiding or
 * closing it sets it again. One case drives the whole link against a simulator and reports how
 * long after the last acknowledgement the overlay closed.
 */
#include "linkrig.h"
#include "protocolconversion.h"
#include "testroot.h"
#include "vars.h"
#include "waitresponsecmd.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QLabel>
#include <QProgressBar>
#include <QSignalSpy>
#include <QtTest>

namespace {
// Shows an overlay that deletes itself on close, as the screens do.
WaitResponseCmd *showOverlay(bool autoClose)
{
    auto *w = new WaitResponseCmd(nullptr, autoClose);
    // Closing destroys the widget, so QObject::destroyed marks the moment of closing; after that
    // signal a case must not touch the pointer again.
    w->setAttribute(Qt::WA_DeleteOnClose);
    w->show();
    return w;
}
} // namespace

class TestWaitResponseCmd : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void closesAtTheFirstCheckWhenNothingIsArmed();
    void closesOnceTheLastFlagCompletes();
    void progressFollowsTheRecordCounter();
    void languageChangeRestoresTheText();
    void withoutAutomaticClosingStaysOpen();
    void closesAtTheCheckAfterTheLastAck();
};

void TestWaitResponseCmd::initTestCase()
{
    quietLinkTrace();
}

void TestWaitResponseCmd::init()
{
    // Runs before every case, so flags armed by one case cannot keep a later case's overlay open.
    resetStateVar();
}

void TestWaitResponseCmd::closesAtTheFirstCheckWhenNothingIsArmed()
{
    waitStateVar(19);
    WaitResponseCmd *w = showOverlay(true);
    QVERIFY(!enableScreenSaver);
    QSignalSpy gone(w, &QObject::destroyed);
    // The checking timer is the overlay's only direct unnamed QTimer child; the case fails here if
    // the overlay has none.
    QTimer *check = w->findChild<QTimer *>(QString(), Qt::FindDirectChildrenOnly);
    QVERIFY(check);
    QSignalSpy checks(check, &QTimer::timeout);
    QElapsedTimer t;
    t.start();
    QVERIFY(gone.wait(10000));
    // Closed by the first check, which comes no sooner than its period.
    QCOMPARE(checks.count(), 1);
    // A close before 400 ms would mean the overlay went without waiting for its timer's first
    // timeout.
    QVERIFY2(t.elapsed() >= 400, qPrintable(QString::number(t.elapsed())));
    QVERIFY(enableScreenSaver);
}

void TestWaitResponseCmd::closesOnceTheLastFlagCompletes()
{
    waitStateVar(1);
    waitStateVar(2);
    waitStateVar(3);
    WaitResponseCmd *w = showOverlay(true);
    QSignalSpy gone(w, &QObject::destroyed);
    setStateVar(1, true);
    setStateVar(2, true);
    // With flag 3 still pending the overlay must survive 1.2 s, covering at least two checks if
    // the period is about 400 ms as the first case requires.
    QVERIFY(!gone.wait(1200));
    // Completing the last flag with false still ends the wait, so the close does not depend on the
    // value passed.
    setStateVar(3, false);
    QVERIFY(gone.wait(10000));
    QCOMPARE(int(startRunningFlag), -1);
}

void TestWaitResponseCmd::progressFollowsTheRecordCounter()
{
    // Progress tracking is the same in both modes; only the ending differs.
    for (bool autoClose : {true, false}) {
        waitStateVar(48);
        WaitResponseCmd *w = showOverlay(autoClose);
        actualWaitProgress = 7;
        // Setting the range resets actualWaitProgress to 0 and the bar with it, so the 7 written
        // just before never shows.
        w->setProgressMinMax(0, 120);
        QProgressBar *bar = w->findChild<QProgressBar *>("progressBar");
        QVERIFY(bar->isVisible());
        QCOMPARE(bar->value(), 0);
        QCOMPARE(int(actualWaitProgress), 0);
        actualWaitProgress = 42;
        // Polled, because the bar takes the counter's value on the overlay's timer, not when the
        // variable is written.
        QTRY_COMPARE_WITH_TIMEOUT(bar->value(), 42, 10000);
        actualWaitProgress = 120;
        QTRY_COMPARE_WITH_TIMEOUT(bar->value(), 120, 10000);
        QVERIFY(w->isVisible());
        QSignalSpy gone(w, &QObject::destroyed);
        // Both firmware markers at 1 end the wait for an auto-closing overlay; the other must stay
        // and is deleted by hand so it does not outlive this pass of the loop.
        endUpdateFirmware = 1;
        startUpdateFirmware = 1;
        if (autoClose) {
            QVERIFY(gone.wait(10000));
        } else {
            QVERIFY(!gone.wait(800));
            delete w;
        }
    }
}

void TestWaitResponseCmd::languageChangeRestoresTheText()
{
    // On the stack and never shown, so it is destroyed at the end of the case rather than on
    // close.
    WaitResponseCmd w(nullptr, false);
    w.setDisplayText("Update Firmware.");
    QLabel *text = w.findChild<QLabel *>("label_2");
    QCOMPARE(text->text(), QString("Update Firmware."));
    QEvent change(QEvent::LanguageChange);
    // A language change puts the default text back into label_2, replacing the custom text, and
    // leaves label without a movie.
    QCoreApplication::sendEvent(&w, &change);
    QCOMPARE(text->text(), QString("LOADING JOB"));
    QVERIFY(!w.findChild<QLabel *>("label")->movie());
}

void TestWaitResponseCmd::withoutAutomaticClosingStaysOpen()
{
    WaitResponseCmd *w = showOverlay(false);
    QSignalSpy gone(w, &QObject::destroyed);
    QVERIFY(!gone.wait(1200));
    QVERIFY(w->isVisible());
    // Hide and show flip enableScreenSaver each time, not only the first show and the final close.
    w->hide();
    QVERIFY(enableScreenSaver);
    w->show();
    QVERIFY(!enableScreenSaver);
    w->close();
    QVERIFY(gone.wait(10000));
}

void TestWaitResponseCmd::closesAtTheCheckAfterTheLastAck()
{
    TestRoot root;
    LinkRig rig(root);
    QVERIFY(rig.start());
    LinkRig::pushJobStart();
    WaitResponseCmd *w = showOverlay(true);
    qint64 closedAt = 0;
    connect(w, &QObject::destroyed, [&closedAt]() { closedAt = QDateTime::currentMSecsSinceEpoch(); });
    // Right after each of the overlay's checks: whether every flag was done.
    // Once they are, the overlay is gone by the next check at the latest.
    QTimer *check = w->findChild<QTimer *>(QString(), Qt::FindDirectChildrenOnly);
    QVERIFY(check);
    int checks = 0, firstSeenDone = 0;
    // Connected after the overlay's own timeout handler, so it runs after each check and sees the
    // flags as that check left them.
    connect(check, &QTimer::timeout, check, [&]() {
        ++checks;
        if (!firstSeenDone && checkWaitStateVar())
            firstSeenDone = checks;
    });
    QSignalSpy gone(w, &QObject::destroyed);
    QVERIFY(gone.wait(20000));
    QCOMPARE(int(setMillingFlag), 1);
    QCOMPARE(int(setEmulsionFlag), 1);
    QCOMPARE(int(startRunningFlag), 1);
    QVERIFY(firstSeenDone > 0);
    // If every flag is first seen done after check 4, the overlay must be gone by check 5, so at
    // most 5 timeouts are counted.
    QVERIFY2(checks <= firstSeenDone + 1, qPrintable(QString("%1 checks, done at %2").arg(checks).arg(firstSeenDone)));
    // The last acknowledgement the simulator sent is the start's.
    qint64 lastAck = 0;
    // The loop keeps overwriting lastAck, so it ends with the time of the last matching
    // transmitted line.
    for (const SimProcess::LogLine &l : rig.sim().log())
        if (l.kind == "TX" && l.text == "f37f7ffc")
            lastAck = l.ms;
    QVERIFY(lastAck > 0);
    // Only reported, not asserted, since the delay depends on the timer's phase.
    qInfo("closed %lld ms after the last acknowledgement", closedAt - lastAck);
}

QTEST_MAIN(TestWaitResponseCmd)
#include "tst_waitresponsecmd.moc"
