/*
 * Checks the dialog shown while a work cycle runs. The tests drive it through shared globals:
 * working, serialComunicationError and enableScreenSaver. They read the stop frames it queues from
 * the shared serial FIFO. init resets those globals before each test. cleanup closes every
 * top-level window and flushes deferred deletes, so a delete-on-close dialog from one test is gone
 * before the next starts.
 */
#include "anomalyworking.h"
#include "screenprobe.h"
#include "testroot.h"
#include "usersettings.h"
#include "vars.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QtTest>

// Counts queued frames longer than one byte whose second byte is 0x04. The size check keeps
// one-byte frames from being indexed at [1]. The mutex is held because the FIFO is shared with
// other threads.
static int queuedStops()
{
    int n = 0;
    pthread_mutex_lock(&serialFifoMutex);
    for (const auto &f : serialFifo)
        n += f.size() > 1 && f[1] == 0x04;
    pthread_mutex_unlock(&serialFifoMutex);
    return n;
}

class TestAnomalyWorking : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void stopIsSentAtMostTwice();
    void closesWhenTheCycleEnds();
    void holdsScreenSaverOffWhileOpen();
    void closesWithLinkLostMessageWhenLinkDies();

private:
    TestRoot root;
};

void TestAnomalyWorking::init()
{
    clearQueue();
    working = true;
    serialComunicationError = 0;
    displayError = false;
    comunicationErrorDisplayed = false;
    enableScreenSaver = true;
}

void TestAnomalyWorking::cleanup()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        w->close();
    // Closed delete-on-close widgets are only destroyed by posted DeferredDelete events, so they
    // are flushed here rather than left to the next test.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    working = false;
    serialComunicationError = 0;
}

void TestAnomalyWorking::stopIsSentAtMostTwice()
{
    AnomalyWorking d(nullptr);
    d.show();
    QPushButton *stop = d.findChild<QPushButton *>("pushButton_2");
    for (int i = 0; i < 3; ++i)
        QTest::mouseClick(stop, Qt::LeftButton);
    // Three clicks but only two frames: the third press queues nothing.
    QCOMPARE(queuedStops(), 2);
    // the warning icon does nothing
    QTest::mouseClick(d.findChild<QWidget *>("icon_button"), Qt::LeftButton);
    QCOMPARE(queuedStops(), 2);
    QVERIFY(d.isVisible());
}

void TestAnomalyWorking::closesWhenTheCycleEnds()
{
    QPointer<AnomalyWorking> d = new AnomalyWorking(nullptr);
    d->setAttribute(Qt::WA_DeleteOnClose);
    d->show();
    QTest::qWait(250);
    QVERIFY(d && d->isVisible());
    // The first of its checks after the cycle's end closes it.
    QTimer *check = d->findChild<QTimer *>(QString(), Qt::FindDirectChildrenOnly);
    QVERIFY(check);
    QSignalSpy checks(check, &QTimer::timeout);
    working = false;
    QTRY_VERIFY_WITH_TIMEOUT(d.isNull(), 20000);
    QCOMPARE(checks.count(), 1);
}

void TestAnomalyWorking::holdsScreenSaverOffWhileOpen()
{
    settings->setScreenSaverTime(60);
    {
        AnomalyWorking d(nullptr);
        QVERIFY(!enableScreenSaver);
    }
    QVERIFY(enableScreenSaver);
    // With a 60 s setting, destroying the dialog moves the last user event to at least now + 59,
    // so the saver waits about a full period.
    QVERIFY(lastUserEventOccurred >= uint64_t(time(nullptr)) + 59);
}

void TestAnomalyWorking::closesWithLinkLostMessageWhenLinkDies()
{
    QPointer<AnomalyWorking> d = new AnomalyWorking(nullptr);
    d->setAttribute(Qt::WA_DeleteOnClose);
    d->show();
    serialComunicationError = 6;
    QTRY_VERIFY_WITH_TIMEOUT(d.isNull(), 20000);
    QCOMPARE(windowsShowing("Perform machine restart."), 1);
    QVERIFY(comunicationErrorDisplayed);
}

QTEST_MAIN(TestAnomalyWorking)
#include "tst_anomalyworking.moc"
